// The workspace query's answer from a real store and a recorded tooltip source, and the tooltip split as a table.
#include "app/TimingSupport.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"

#include "../state/FakeRecipes.hpp"
#include "state/StoredStateLoad.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// One tooltip with the two parts it must split into; a missing second part is expected as empty
// text, not as an absent value.
struct SplitCase {
    const char* name;
    const char* tooltip;
    const char* first;
    const char* second;
};

struct TooltipSplit : testing::TestWithParam<SplitCase> {};

TEST_P(TooltipSplit, FirstLineAndTheRest) {
    const auto [first, second] = TimingSupport::splitTooltip(GetParam().tooltip);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(second, GetParam().second);
}

// Only the first line feed after some text splits, so "Mail\nme@x\n3 unread" keeps its second feed
// inside the rest. A leading feed is skipped, which makes "\nme@x" a first line with no rest,
// while a feed on its own comes back unchanged as the first part.
INSTANTIATE_TEST_SUITE_P(Cases, TooltipSplit,
                         testing::Values(SplitCase{"TwoLines", "Mail\n3 unread", "Mail", "3 unread"},
                                         SplitCase{"OneLine", "Mail", "Mail", ""},
                                         SplitCase{"ThreeLines", "Mail\nme@x\n3 unread", "Mail", "me@x\n3 unread"},
                                         SplitCase{"Empty", "", "", ""}, SplitCase{"LoneFeed", "\n", "\n", ""},
                                         SplitCase{"EmptyFirstLine", "\nme@x", "me@x", ""},
                                         SplitCase{"TrailingFeed", "Mail\n", "Mail", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stores are declared after the documents, scheduler and recipes they are built from, and
// timing comes last because it is built over the stores and its callback writes to asked.
class TimingAnswer : public testing::Test {
  protected:
    void SetUp() override {
        tav::loadStoredState(store, prefs, indexPage);
        PadInfo pad;
        pad.padID = "p";
        pad.workspaceID = "W";
        pad.domainID = "mail.example.com";
        pad.isMainPad = true;
        pad.padURL = "https://mail.example.com/";
        store.addPad(pad);
        // A copy of the main pad moved to workspace S as a sub pad. S therefore has a pad but no
        // main pad, which the last refusal below relies on.
        PadInfo sub = pad;
        sub.padID = "s";
        sub.workspaceID = "S";
        sub.isMainPad = false;
        store.addPad(sub);
        prefs.setMainState(PadState::Normal);
    }

    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    // Records each workspace the tooltip source is asked about, so a test can tell a refusal made
    // beforehand from an empty tooltip.
    std::vector<std::string> asked;
    TimingSupport timing{store, prefs, [this](const std::string& workspaceID) {
                             asked.push_back(workspaceID);
                             return "Mail\n3 unread";
                         }};
};

// The source is asked once, for the focused workspace, and its raw two-line text comes back
// already split.
TEST_F(TimingAnswer, TheFocusedWorkspacesTooltipWhileThePadsAreIn) {
    prefs.setCurrFocusedWorkspace("W");
    EXPECT_EQ(timing.answer(), TimingSupport::Answer("Mail", "3 unread"));
    EXPECT_EQ(asked, std::vector<std::string>{"W"});
}

// Each refusal is set up with the other conditions met, so it has one cause. The empty list at the
// end shows that all three are decided before the tooltip source is asked.
TEST_F(TimingAnswer, NothingWhenSlidOutOnTheIndexPageOrWithoutAMainPad) {
    prefs.setCurrFocusedWorkspace("W");
    prefs.setMainState(PadState::Minimized);
    EXPECT_FALSE(timing.answer());

    // Back to Normal first; otherwise the slid-out state would still explain the missing answer
    // and the index page would go untested.
    prefs.setMainState(PadState::Normal);
    prefs.setCurrFocusedWorkspace(kIndexPageID);
    EXPECT_FALSE(timing.answer());

    prefs.setCurrFocusedWorkspace("S");
    EXPECT_FALSE(timing.answer());
    EXPECT_TRUE(asked.empty());
}

} // namespace
