// The rules of a start over stored pads and workspaces that are damaged, missing or out of step: which
// workspaces are kept without pads and which of them this start lost, whether the workspaces are left as they
// are, whether the pads count as lost, and whether the clean-up may delete website data.
#include "state/DamagedStart.hpp"
#include "state/PadInfo.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace tav;

namespace {

using Status = StoredData::Status;
using Ids = std::vector<std::string>;

struct Case {
    const char* name;
    DamagedStart::Read read;
    Ids kept;
    Ids lostNow;
    bool leaveWorkspaces;
    bool padsLost;
    bool prune;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr DamagedStart::Document kWhole{Status::present, true};
constexpr DamagedStart::Document kInPart{Status::present, false};
constexpr DamagedStart::Document kUnreadable{Status::unreadable, false};
constexpr DamagedStart::Document kAbsent{Status::absent, false};

class DamagedStartRules : public testing::TestWithParam<Case> {};

TEST_P(DamagedStartRules, Decide) {
    const auto& c = GetParam();
    const DamagedStart start(c.read);
    EXPECT_EQ(start.keptWithoutPads(), c.kept);
    EXPECT_EQ(start.lostNow(), c.lostNow);
    EXPECT_EQ(start.leaveWorkspacesAsTheyAre(), c.leaveWorkspaces);
    EXPECT_EQ(start.padsLost(), c.padsLost);
    EXPECT_EQ(start.websiteDataMayBePruned(), c.prune);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DamagedStartRules,
    testing::Values(
        Case{"InStep", {kWhole, kWhole, {"w1", "w2"}, {"w2", "w1"}, {"w1", "w2"}}, {}, {}, false, false, true},
        Case{"PadsReadInPartLostOne",
             {kInPart, kWhole, {"w1"}, {"w1", "w2"}, {"w1", "w2"}},
             {"w2"},
             {"w2"},
             false,
             true,
             false},
        // A pad that reads whole but names another workspace: the stored one is kept, the rest is sound.
        Case{"PadsWholeButOutOfStep",
             {kWhole, kWhole, {"w1", "v2"}, {"w1", "w2"}, {"w1", "w2"}},
             {"w2"},
             {"w2"},
             false,
             false,
             true},
        // Kept at an earlier start: settings without a group, told no more.
        Case{"KeptEarlier", {kWhole, kWhole, {"w1"}, {"w1"}, {"w1", "w2"}}, {"w2"}, {}, false, false, true},
        Case{"KeptEarlierAndItsPadsAreBack",
             {kWhole, kWhole, {"w1", "w2"}, {"w1"}, {"w1", "w2"}},
             {},
             {},
             false,
             false,
             true},
        Case{"PadsAbsent",
             {kAbsent, kWhole, {}, {"w1", "w2"}, {"w1", "w2", "w3"}},
             {"w1", "w2", "w3"},
             {"w1", "w2"},
             false,
             true,
             false},
        // Nothing of the pads is rewritten, so nothing is told lost and the workspaces wait for them.
        Case{"PadsUnreadable", {kUnreadable, kWhole, {}, {"w1"}, {"w1"}}, {"w1"}, {}, true, true, false},
        Case{"PadsUnreadableWorkspacesAbsent", {kUnreadable, kAbsent, {}, {}, {}}, {}, {}, false, true, false},
        Case{"WorkspacesInPart", {kWhole, kInPart, {"w1"}, {"w1"}, {"w1"}}, {}, {}, false, false, false},
        Case{"WorkspacesAbsent", {kWhole, kAbsent, {"w1"}, {"w1"}, {"w1"}}, {}, {}, false, false, false},
        Case{"FirstLaunch", {kAbsent, kAbsent, {}, {}, {}}, {}, {}, false, false, false},
        // The index page's workspace is made again by the start, whatever was stored of it.
        Case{"IndexPageNeverKept",
             {kWhole, kWhole, {"w1"}, {"w1", kIndexPageID}, {kIndexPageID}},
             {},
             {},
             false,
             false,
             true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
