// A pad that changes workspace, as one store operation: the documents on disk afterwards, how often each was
// written, and what the store announced, on in-memory defaults.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/RecordJson.hpp"

#include <gtest/gtest.h>

#include <sigc++/connection.h>

#include <ostream>
#include <string>
#include <vector>

using namespace tav;

namespace {

using test::pad;

// One row of the table. An empty `to` runs turnIntoMainPad, any other value runs
// movePadToWorkspace. An empty `announced` marks a refused operation, and the test then returns
// before it looks at `workspaces` and `record`.
struct MoveCase {
    const char* name;
    // W, where the pad comes from, is private.
    bool privateW;
    // The pad that moves: turned into the main pad of the new workspace N, or moved to `to`.
    std::string pad;
    std::string to; // empty: turned
    std::string reported;
    // The stored workspaces in sidebar order, each with its private flag and sound.
    std::string workspaces;
    // The stored record of the pad: "<workspace> <domain> main|sub [hides] [icon2]".
    std::string record;
    // What hear() collected, in the order heard and joined with "; ", so a second announcement
    // would show up as "pads N; pads N".
    std::string announced;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

// Puts the flags into words of a fixed order, so that one string comparison covers them: "alone
// madeMain" also says that nothing was renamed.
std::string describe(const std::optional<DataStore::PadMove>& move) {
    if (!move) return "refused";
    std::string out = move->joined ? "joined" : "alone";
    if (move->madeMain) out += " madeMain";
    if (move->renamed) out += " renamed";
    return out;
}

struct PadWorkspaceMoves : testing::TestWithParam<MoveCase>, test::StoreTestBed {
    void SetUp() override {
        PadInfo sub = pad("s", "W", "a.example", false);
        // This and the icon below differ from a new pad's values, so the stored record tells how a
        // move treated them: turned into a main pad, s reads "main hides icon2", alone in a new
        // workspace "main hides", and joined to O plain "sub".
        sub.hideOnBlur = false;
        sub.padSecondaryIcon = "https://a.example/s.png";
        seedPads({pad("m", "W", "a.example"), sub, pad("o", "O", "b.example")});
        // Marks the prefs of O. When o moves to P the row expects "P public silent", which shows
        // that the old prefs went along under the new ID.
        store.setPlaySound("O", false);
        if (GetParam().privateW) store.setPrivateMode("W", true);
        // Connected after the seeding and the switches above, so `heard` starts empty for the
        // operation under test.
        connections = {
            store.signalPadsChanged().connect([this](DataStore::PadsChange what, const std::string& ws) {
                hear((what == DataStore::PadsChange::pads ? "pads " : "other pads change ") + ws);
            }),
            store.signalWorkspacePrefsChanged().connect(
                [this](const DataStore::WorkspacePrefsChange& c) { hear("prefs " + c.workspaceID); }),
        };
        // Drops the writes counted during the setup; the single writes expected below are counted
        // from here.
        defaults.forgetWrites();
    }
    void TearDown() override {
        // The lambdas capture this, and `heard` is destroyed before the store, which belongs to a
        // base class.
        for (auto& c : connections)
            c.disconnect();
    }

    // Takes the order from the stored groups and the flags from the stored prefs, so a group that
    // lost its prefs reads "without prefs". A prefs entry that has no group does not appear.
    std::string storedWorkspaces() {
        const WorkspaceInfos infos = *record_json::decodeWorkspaceInfos(*defaults.data("workspaceInfos")).value;
        std::string out;
        for (const auto& g : infos.workspaceGroups) {
            const std::string id = g.workspaceID.value_or("?");
            const auto prefs = infos.workspacePrefs.find(id);
            out += (out.empty() ? "" : ", ") + id;
            if (prefs == infos.workspacePrefs.end())
                out += " without prefs";
            else
                out += std::string(prefs->second.privateMode.value_or(false) ? " private" : " public") +
                       (prefs->second.playSound ? "" : " silent");
        }
        return out;
    }
    void hear(const std::string& what) { heard += (heard.empty() ? "" : "; ") + what; }
    // Looks the pad up by its key in the stored document, not in the store, so a change that was
    // never written would be noticed.
    std::string storedRecord(const std::string& padID) {
        const PadInfoMap pads = *record_json::decodePadInfos(*defaults.data("padInfos")).value;
        const auto it = pads.find(padID);
        if (it == pads.end()) return "gone";
        const PadInfo& p = it->second;
        return p.workspaceID + " " + p.domainID + (p.isMainPad ? " main" : " sub") + (p.hideOnBlur ? " hides" : "") +
               (p.padSecondaryIcon.empty() ? "" : " icon2");
    }

    std::string heard;
    std::vector<sigc::connection> connections;
};

TEST_P(PadWorkspaceMoves, WriteEachDocumentOnceAndAnnounceThePadsOnce) {
    const MoveCase& c = GetParam();
    const std::string reported = c.to.empty() ? (store.turnIntoMainPad(c.pad, "c.example", "N") ? "turned" : "refused")
                                              : describe(store.movePadToWorkspace(c.pad, c.to));
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(heard, c.announced);
    // A refused operation must not write even an unchanged document.
    if (c.announced.empty()) {
        EXPECT_EQ(defaults.totalWrites(), 0);
        return;
    }
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);
    // With one write for each of the two documents above, a total of two rules out a write to
    // another one.
    EXPECT_EQ(defaults.totalWrites(), 2);
    EXPECT_EQ(storedWorkspaces(), c.workspaces);
    EXPECT_EQ(storedRecord(c.pad), c.record);
}

// W holds the main pad m and the sub pad s; O holds o alone, with its sound off.
INSTANTIATE_TEST_SUITE_P(
    Table, PadWorkspaceMoves,
    testing::Values(MoveCase{"SubPadTurnedIntoTheMainPadStandsUnderItsWorkspace", false, "s", "", "turned",
                             "W public, N public, O public silent", "N c.example main hides icon2", "pads N"},
                    MoveCase{"TurnedOutOfAPrivateWorkspaceIsPrivate", true, "s", "", "turned",
                             "W private, N private, O public silent", "N c.example main hides icon2", "pads N"},
                    MoveCase{"UnknownPadIsNotTurned", false, "nowhere", "", "refused", "", "", ""},
                    MoveCase{"SubPadAloneInANewWorkspaceBecomesItsMainPad", false, "s", "N", "alone madeMain",
                             "W public, O public silent, N public", "N a.example main hides", "pads N"},
                    MoveCase{"SubPadJoiningAWorkspaceStaysASubPad", false, "s", "O", "joined",
                             "W public, O public silent", "O a.example sub", "pads O"},
                    MoveCase{"LonePadTakesItsWorkspaceAlongUnderTheNewID", false, "o", "P", "alone renamed",
                             "W public, P public silent", "P b.example main hides", "pads P"},
                    MoveCase{"LonePadJoiningAWorkspaceLeavesNoEmptyOneBehind", false, "o", "W", "joined", "W public",
                             "W b.example main hides", "pads W"},
                    MoveCase{"UnknownPadIsNotMoved", false, "nowhere", "N", "refused", "", "", ""}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

} // namespace
