// Switches written in an in-memory store and the parts that follow them: what is stored, which pads follow.
#include "AppFakes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Two workspaces are set up so that a change to A can be checked both for its effect on A's pads
// and for leaving B alone.
struct SettingsTest : testing::Test, CoordinatorsFixture {
    // Workspace A: a main pad and a sub pad; workspace B: a main pad.
    std::shared_ptr<FakePad> a, as, b;
    void SetUp() override {
        a = addPad("a", "A");
        as = addPad("as", "A", false);
        b = addPad("b", "B");
        // Drops the writes made while adding pads, so write counts in the tests start from zero.
        defaults.forgetWrites();
    }
    // Returns the prefs by value, so a result taken before a change can be compared with the state
    // after it.
    WorkspacePrefs prefsOf(const std::string& id) { return store.workspacePrefs(id).value(); }
};

TEST_F(SettingsTest, CornerTriggerReLaysTheShownMainPadThenRebuildsAndShowsTheTrackers) {
    // Both a sub pad and a main pad are shown, yet only b.layout is expected: as is skipped for
    // being a sub pad, a for not being shown.
    as->shown_ = b->shown_ = true;
    prefs.setPadTriggerPlace(PadTriggerPlace::Corner);
    EXPECT_EQ(prefs.globalPrefs().padTriggerPlace, PadTriggerPlace::Corner);
    EXPECT_THAT(log, ElementsAre("b.layout", "sidebar.refresh", "trackers.rebuild", "trackers.show"));
    // Status refreshes are counted apart from the log, so this checks their number but not their
    // place in the order.
    EXPECT_EQ(shell.statusRefreshes, 1);
}

TEST_F(SettingsTest, TriggerPlaceWhileSlidOutStillMovesTheTrackers) {
    prefs.setPadTriggerPlace(PadTriggerPlace::Corner);
    EXPECT_THAT(log, ElementsAre("sidebar.refresh", "trackers.rebuild", "trackers.show"));
}

TEST_F(SettingsTest, MainPositionRedrawsTheSideAndMovesTheTrackersButLeavesThePadWhereItMoved) {
    // With b shown, a corner trigger would log b.layout first; the exact match below fails if a
    // position change does the same.
    b->shown_ = true;
    prefs.setMainPosition(PadPosition(PadPosition::left | PadPosition::bottom));
    EXPECT_THAT(log, ElementsAre("sidebar.refresh", "trackers.rebuild", "trackers.show"));
    EXPECT_EQ(shell.statusRefreshes, 1);
}

// One row of the table: set makes the change through the store, and stored tells from the
// resulting prefs whether it took hold.
struct WorkspaceSetting {
    const char* name;
    std::function<void(DataStore&, const std::string&)> set;
    std::function<bool(const WorkspacePrefs&)> stored;
    std::vector<std::string> padsOfA; // what workspace A's pads do, in list order
};

// Shares its name with the application's class and hides it inside this namespace, which is why
// that one is written tav::WorkspaceSettings below.
class WorkspaceSettings : public SettingsTest, public testing::WithParamInterface<WorkspaceSetting> {};

TEST_P(WorkspaceSettings, StoredAndFollowedByThatWorkspacesLivePadsOnly) {
    const auto before = prefsOf("B");
    // A closed pad in the same workspace: no row expects an entry from it, so a setter that
    // reached it would fail the log comparison.
    addPad("gone", "A", false)->closed_ = true;
    defaults.forgetWrites();
    GetParam().set(store, "A");
    EXPECT_TRUE(GetParam().stored(prefsOf("A")));
    EXPECT_EQ(prefsOf("B"), before);
    // Each setter must save exactly once; a second save for the same change would fail here.
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);
    EXPECT_EQ(log, GetParam().padsOfA);
}

// The rows differ in what the pads must do: mute, ask, nothing, reload or restart. Turning
// badgeOnly on expects an empty log, while turning it off makes both pads ask. The name becomes
// the test's suffix, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Setters, WorkspaceSettings,
    testing::Values(WorkspaceSetting{"soundOff",
                                     [](DataStore& s, const std::string& w) { s.setPlaySound(w, false); },
                                     [](const WorkspacePrefs& p) { return !p.playSound; },
                                     {"a.mute", "as.mute"}},
                    WorkspaceSetting{"notificationsOn",
                                     [](DataStore& s, const std::string& w) { s.setBadgeOnly(w, false); },
                                     [](const WorkspacePrefs& p) { return !p.badgeOnly; },
                                     {"a.askNotifications", "as.askNotifications"}},
                    WorkspaceSetting{"badgesOnly",
                                     [](DataStore& s, const std::string& w) { s.setBadgeOnly(w, true); },
                                     [](const WorkspacePrefs& p) { return p.badgeOnly; },
                                     {}},
                    WorkspaceSetting{"userAgent",
                                     [](DataStore& s, const std::string& w) { s.setUserAgent(w, "Custom/1"); },
                                     [](const WorkspacePrefs& p) { return p.userAgent == "Custom/1"; },
                                     {"a.reload", "as.reload"}},
                    WorkspaceSetting{"privateOn",
                                     [](DataStore& s, const std::string& w) { s.setPrivateMode(w, true); },
                                     [](const WorkspacePrefs& p) { return p.privateMode == true; },
                                     {"a.restart", "as.restart"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AWorkspaceWithoutPrefsChangesNothingYetSavesAndReachesItsPads) {
    // The index page's workspace keeps its prefs in memory only, outside the stored document.
    addPad("i", kIndexPageID);
    const auto before = prefsOf(kIndexPageID);
    defaults.forgetWrites();
    store.setUserAgent(kIndexPageID, "Custom/1");
    EXPECT_EQ(prefsOf(kIndexPageID), before);
    // Returning early because the prefs did not change would lose both this save and the reload
    // below.
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);
    EXPECT_THAT(log, ElementsAre("i.reload"));
}

TEST_F(SettingsTest, PrivateModeRestartsOnlyPadsThatAreNotOffloaded) {
    // The log is kept from here on, so offloading must add no entry of its own, and only a may
    // restart.
    store.setOffloaded("as", true);
    store.setPrivateMode("A", true);
    EXPECT_THAT(log, ElementsAre("a.restart"));
}

TEST_F(SettingsTest, SwitchingPrivateModeOffRemovesThePrivateDataASecondLater) {
    store.setPrivateMode("A", true);
    store.setPrivateMode("A", false);
    // Removes the restart entries of both switches, leaving the log free for the removal alone.
    log.clear();
    // Stops 0.1 short of the delay, where nothing may have happened; the next step of 0.1 reaches
    // it and the removal must run.
    scheduler.advance(tav::WorkspaceSettings::privateDataRemovalDelaySeconds - 0.1);
    EXPECT_THAT(log, IsEmpty());
    scheduler.advance(0.1);
    EXPECT_THAT(log, ElementsAre("data.remove A"));
}

TEST_F(SettingsTest, PrivateModeBackOnWithinTheDelayKeepsThePrivateData) {
    store.setPrivateMode("A", false);
    store.setPrivateMode("A", true);
    log.clear();
    // Runs well past the delay, so a removal still pending from the first switch-off would appear
    // in the log.
    scheduler.advance(5);
    EXPECT_THAT(log, IsEmpty());

    // Switching on again must not block later removals: this switch-off starts a new delay and
    // yields exactly one entry.
    store.setPrivateMode("A", false);
    log.clear();
    scheduler.advance(5);
    EXPECT_THAT(log, ElementsAre("data.remove A")) << "off, on, off ends with the data removed";
}

// Holds pointers to a member function and to a prefs field, so the same test bodies serve both
// location and media answers.
struct Answer {
    const char* name;
    void (tav::WorkspaceSettings::*answer)(bool, const std::string&, const std::string&,
                                           tav::WorkspaceSettings::PermissionReply);
    std::map<std::string, bool> WorkspacePrefs::*field;
    bool resumesMonitor;
};

class PermissionAnswers : public SettingsTest, public testing::WithParamInterface<Answer> {};

TEST_P(PermissionAnswers, StoredForTheAskingOriginInItsWorkspaceThenPassedOn) {
    // Starts paused, so that a resume caused by the answer can be told from no change.
    monitor.pause(0);
    std::vector<std::string> replies;
    // Refuses first, then allows the same origin. The second answer must replace the first, which
    // is why the map still holds one entry at the end.
    for (bool allowed : {false, true}) {
        (coordinators.settings.*GetParam().answer)(allowed, "as", "https://maps.example", [&](bool given) {
            // Reads the prefs while the reply is running, so "stored" proves the answer was saved
            // before it was passed on. For the refusal, the entry found is false and given is
            // false, which gives "stored no".
            const auto stored = prefsOf("A").*GetParam().field;
            const auto found = stored.find("https://maps.example");
            replies.push_back((found != stored.end() && found->second == given ? "stored " : "unstored ") +
                              std::string(given ? "yes" : "no"));
        });
    }
    EXPECT_THAT(replies, ElementsAre("stored no", "stored yes"));
    EXPECT_EQ((prefsOf("A").*GetParam().field).size(), 1u) << "no other origin gets it";
    EXPECT_TRUE((prefsOf("B").*GetParam().field).empty());
    // An answer for one origin must leave the workspace-wide switches unset, not turn them on or
    // off.
    EXPECT_FALSE(prefsOf("A").locationEnabled.has_value()) << "nothing workspace-wide";
    EXPECT_FALSE(prefsOf("A").mediaEnabled.has_value());
    // The location row has resumesMonitor false, so the monitor must still be paused; the media
    // row has true, so it must be running again.
    EXPECT_EQ(monitor.isPaused(), !GetParam().resumesMonitor);
}

// No pad was added as "nowhere", so there is no workspace to store the answer under. Even the
// media row must then leave the monitor paused.
TEST_P(PermissionAnswers, APadWithoutARecordDropsTheReplyAndStoresNothing) {
    monitor.pause(0);
    bool replied = false;
    (coordinators.settings.*GetParam().answer)(true, "nowhere", "https://maps.example", [&](bool) { replied = true; });
    EXPECT_FALSE(replied);
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 0);
    EXPECT_TRUE(monitor.isPaused());
}

INSTANTIATE_TEST_SUITE_P(Prompt, PermissionAnswers,
                         testing::Values(Answer{"location", &tav::WorkspaceSettings::answerLocationPermission,
                                                &WorkspacePrefs::locationOrigins, false},
                                         Answer{"media", &tav::WorkspaceSettings::answerMediaPermission,
                                                &WorkspacePrefs::mediaOrigins, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
