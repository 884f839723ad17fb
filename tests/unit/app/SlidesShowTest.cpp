// Showing, switching and sliding workspaces against recording pads and a hand-driven clock.
#include "AppFakes.hpp"
#include "state/Consts.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredStateLoad.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;

namespace {

// Drives the slides over fake pads, sidebar, trackers and pointer monitor that write what they are
// told into one shared log. Since all of them use the same log, a test can check the order of
// steps across objects, not just that they happened. Tests compare the whole log, or ask has for
// one exact entry where order does not matter, and clear it after their set-up. Delayed work runs
// only when the fake scheduler is advanced.
struct ShowTest : testing::Test, CoordinatorsFixture {
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

TEST_F(ShowTest, ShowingSlidesTheMainPadInRecordsFocusAndClearsItsBadge) {
    auto a = addPad("a", "A");
    // Gives the show a badge to clear; without it the check below would hold from the start.
    store.setBadge("A", 3);
    coordinators.slides.showWorkspace("A");
    // The pads are in already: the pad snaps to its edge, with the sidebar beside it.
    EXPECT_THAT(log,
                ElementsAre("a.show", "trackers.show", "a.snap", "sidebar.attach a", "sidebar.on", "sidebar.refresh"));
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A");
    EXPECT_FALSE(store.workspaceRuntimeInfos().at("A").badge);
    EXPECT_TRUE(monitor.isInstalled());
    EXPECT_FALSE(monitor.isPaused()) << "installing a fresh monitor ends the show's pause";
}

TEST_F(ShowTest, OtherMainPadsAreHiddenWithBadgeZeroAndTheirNotesDroppedLater) {
    auto a = addPad("a", "A");
    auto b = addPad("b", "B");
    auto bSub = addPad("bs", "B", false);
    // Both pads of B start out shown, so the missing "bs.hide" below means the sub pad was spared,
    // not that there was nothing to hide.
    b->shown_ = bSub->shown_ = true;
    notes.add(NotificationInfo{.workspaceID = "B", .id = 1});
    notes.add(NotificationInfo{.workspaceID = "A", .id = 2});
    coordinators.slides.showWorkspace("A");
    EXPECT_TRUE(has("b.hide"));
    EXPECT_FALSE(has("bs.hide")) << "sub pads of other workspaces stay";
    EXPECT_EQ(store.workspaceRuntimeInfos().at("B").badge, 0);
    // The notes must survive 0.24 seconds and be gone at 0.26, which brackets the delay closely.
    // The final count of 0 covers the shown workspace too, as A's own note is dropped along with
    // B's.
    scheduler.advance(0.24);
    EXPECT_EQ(notes.totalUnreadCount(), 2);
    scheduler.advance(0.02);
    EXPECT_EQ(notes.totalUnreadCount(), 0);
}

// The marks are drawn from which main pads are shown: only once every other one is hidden, whichever comes
// first in the list.
TEST_F(ShowTest, TheSidebarIsRedrawnOnlyAfterEveryOtherMainPadIsHidden) {
    addPad("a", "A");
    auto b = addPad("b", "B");
    b->shown_ = true;
    prefs.setCurrFocusedWorkspace("B");
    log.clear();
    coordinators.slides.showWorkspace("A");
    ASSERT_TRUE(has("b.hide"));
    // B comes after A in the list, so a redraw made while A is being handled would still find b
    // shown. The refresh must therefore be the last entry, and the count below rules out an
    // earlier extra one.
    EXPECT_EQ(log.back(), "sidebar.refresh");
    EXPECT_EQ(std::count(log.begin(), log.end(), "sidebar.refresh"), 1);
}

TEST_F(ShowTest, ReshowingTheFrontWorkspaceSlidesInAgainAndClearsAgain) {
    addPad("a", "A");
    coordinators.slides.showWorkspace("A");
    log.clear();
    coordinators.slides.showWorkspace("A");
    // The entry "a.show" is missing this time because the pad is already shown; the rest of the
    // sequence runs again in full.
    EXPECT_THAT(log, ElementsAre("trackers.show", "a.snap", "sidebar.attach a", "sidebar.on", "sidebar.refresh"));
    // Each show adds a clearing of its own, while the pause and the redraw do not pile up: 2 + 1 +
    // 1 = 4.
    EXPECT_EQ(scheduler.pendingCount(), 4) << "two clearings, the pause and the badges' redraw";
}

// State of a pad at the moment it is shown, and whether that show must reload it.
struct ReloadCase {
    bool loaded, errored;
    // Empty means the workspace has no setting of its own, which the table expects to act like
    // false.
    std::optional<bool> autoRefresh;
    bool reloads;
};

struct ReloadRule : ShowTest, testing::WithParamInterface<ReloadCase> {};

// A pad reloads if it failed without ever having loaded, or if auto-refresh is on. An error on a
// loaded page is not enough: {true, true, nullopt} stays as it is, while {true, false, true}
// reloads although nothing went wrong.
TEST_P(ReloadRule, FailedOrAutoRefreshingPadsReloadWhenShown) {
    const auto c = GetParam();
    auto a = addPad("a", "A");
    a->loaded_ = c.loaded;
    a->errored_ = c.errored;
    // A copy that hides the fixture's member of the same name. The change reaches the store only
    // through setWorkspacePrefs below.
    auto prefs = *store.workspacePrefs("A");
    prefs.autoRefresh = c.autoRefresh;
    store.setWorkspacePrefs(prefs);
    coordinators.slides.showWorkspace("A");
    EXPECT_EQ(has("a.reload"), c.reloads);
}

INSTANTIATE_TEST_SUITE_P(Table, ReloadRule,
                         testing::Values(ReloadCase{true, false, std::nullopt, false},
                                         ReloadCase{false, true, std::nullopt, true},
                                         ReloadCase{true, true, std::nullopt, false},
                                         ReloadCase{false, false, std::nullopt, false},
                                         ReloadCase{true, false, false, false}, ReloadCase{true, false, true, true}));

TEST_F(ShowTest, EmptyIdShowsTheIndexPage) {
    addPad("i", kIndexPageID, true, kIndexPageID);
    // An empty id is a valid request, and what gets recorded as focused is the index page's id,
    // not the empty string.
    coordinators.slides.showWorkspace("");
    EXPECT_THAT(log,
                ElementsAre("i.show", "trackers.show", "i.snap", "sidebar.attach i", "sidebar.on", "sidebar.refresh"));
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, kIndexPageID);
}

TEST_F(ShowTest, AWorkspaceWithoutMainPadLosesItsRecordsAndControllersAndTheIndexIsShown) {
    addPad("i", kIndexPageID, true, kIndexPageID);
    // O has only a sub pad, so there is nothing to slide in. The show cleans up the stored record,
    // the controller and the live entry, then falls back to the index page, which is why one is
    // added first.
    auto orphan = addPad("o", "O", false);
    orphan->shown_ = true;
    coordinators.slides.showWorkspace("O");
    EXPECT_FALSE(store.padInfos().contains("o"));
    EXPECT_TRUE(orphan->closed_);
    EXPECT_EQ(live.pad("o"), nullptr);
    EXPECT_TRUE(has("i.snap"));
}

TEST_F(ShowTest, AFullScreenWorkspaceIsRefusedAndOnlyThePauseStays) {
    addPad("a", "A");
    store.setInFullscreen("A", true);
    coordinators.slides.showWorkspace("A");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(monitor.isInstalled());
    // The pause is taken before the full-screen check refuses the show, so it remains even though
    // no monitor was installed and nothing reached the log.
    EXPECT_TRUE(monitor.isPaused());
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "");
}

TEST_F(ShowTest, ClosedControllersAndPadsWithoutPreferencesAreLeftAlone) {
    auto a = addPad("a", "A");
    auto gone = addPad("g", "A", false);
    // The flag is set on the fake directly, so the show has to look at it before it touches the
    // pad.
    gone->closed_ = true;
    coordinators.slides.showWorkspace("A");
    EXPECT_FALSE(has("g.show"));
}

TEST_F(ShowTest, SlidingOutTwiceSlidesOnceAndRemovesTheMonitor) {
    addPad("a", "A");
    coordinators.slides.showWorkspace("A");
    log.clear();
    coordinators.slides.slideOut();
    EXPECT_THAT(log, ElementsAre("a.slide", "sidebar.off", "trackers.show", "a.mute"));
    EXPECT_EQ(prefs.globalPrefs().mainState, PadState::Minimized);
    EXPECT_FALSE(monitor.isInstalled());
    log.clear();
    // The first call left the main state at Minimized, and the second must stop on that before it
    // reaches any pad. The monitor is therefore removed once, not twice.
    coordinators.slides.slideOut();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pointer.removals, 1);
}

// The whole slide-in is settled here; the pad only moves its window, given the time of the input that asked.
TEST_F(ShowTest, ASlideInSettlesStateScreenAndTimeThenArmsTheWatchOnceAndBringsSidebarTrackersAndSound) {
    auto a = addPad("a", "A");
    // Minimized makes the show take the slide-in path, with "a.slideIn" in the log where the
    // earlier tests have "a.snap". The current screen is set to 11 and the mouse to 22, so the
    // expected 22 proves the screen was chosen again.
    prefs.setMainState(PadState::Minimized);
    prefs.setMultiScreenBehavior(MultiScreenBehavior::followMouse);
    screens.numbers = {11, 22};
    screens.underMouse = 22;
    coordinators.slides.setCurrMainScreen(11);
    activeApp.eventTime = 4242;
    log.clear();
    coordinators.slides.showWorkspace("A");
    EXPECT_THAT(log, ElementsAre("a.show", "a.slideIn", "sidebar.attach a", "sidebar.on", "trackers.show", "a.mute",
                                 "sidebar.refresh"));
    EXPECT_EQ(prefs.globalPrefs().mainState, PadState::Normal);
    EXPECT_EQ(coordinators.slides.currMainScreen(), 22u) << "the screen under the mouse, before the pad moves";
    EXPECT_EQ(a->lastSlide.eventTime, 4242u);
    EXPECT_EQ(pointer.installs, 1);
}

TEST_F(ShowTest, APadDraggedPastTheEdgeSlidesOutAndTheWatchStays) {
    auto a = addPad("a", "A");
    coordinators.slides.showWorkspace("A");
    // Added after the show so that it cannot affect it. This full-screen pad in another workspace
    // is what makes someFullscreen true on the slide of a.
    auto full = addPad("f", "F");
    full->fullscreen_ = true;
    log.clear();
    coordinators.slides.draggedPastEdge("a");
    EXPECT_THAT(log, ElementsAre("a.slide", "sidebar.off", "trackers.show", "a.mute"));
    EXPECT_EQ(prefs.globalPrefs().mainState, PadState::Minimized);
    EXPECT_TRUE(a->lastSlide.someFullscreen) << "the window stays ordered in beside the full-screen pad";
    // This is the difference from slideOut, which logs the same four steps but removes the
    // monitor.
    EXPECT_TRUE(monitor.isInstalled());
}

TEST_F(ShowTest, FreezeStopsSlidingOut) {
    addPad("a", "A");
    coordinators.slides.showWorkspace("A");
    log.clear();
    coordinators.slides.freeze = true;
    coordinators.slides.slideOut();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(monitor.isInstalled());
}

// ---- previous, next and numbered workspaces

struct NavCase {
    // Each character is the id of one workspace put in full screen, so "AC" means A and C.
    std::string fullscreen;
    std::string from;
    // Expected results, empty when no workspace is left to go to.
    std::string previous, next;
};

struct Navigation : testing::TestWithParam<NavCase>, CoordinatorsFixture {};

// Full-screen workspaces drop out of the order A, B, C first. With B out, next from C wraps round
// to A, while previous from A stays at A. A start that is not in the remaining list, such as
// "nope", the index page or a full-screen workspace, gives the last one for previous and the first
// for next. With A and C out, both are B.
TEST_P(Navigation, SkipsFullScreenAndIndexAndWrapsOnlyForward) {
    const auto c = GetParam();
    addPad("i", kIndexPageID, true, kIndexPageID);
    for (auto id : {"A", "B", "C"})
        addPad(std::string("p") + id, id);
    if (!c.fullscreen.empty())
        for (char id : c.fullscreen)
            store.setInFullscreen(std::string(1, id), true);
    EXPECT_EQ(coordinators.slides.previousWorkspace(c.from), c.previous);
    EXPECT_EQ(coordinators.slides.nextWorkspace(c.from), c.next);
}

INSTANTIATE_TEST_SUITE_P(Table, Navigation,
                         testing::Values(NavCase{"", "C", "B", "A"}, NavCase{"", "A", "A", "B"},
                                         NavCase{"", "B", "A", "C"}, NavCase{"B", "A", "A", "C"},
                                         NavCase{"B", "C", "A", "A"}, NavCase{"", "nope", "C", "A"},
                                         NavCase{"", kIndexPageID, "C", "A"}, NavCase{"ABC", "A", "", ""},
                                         NavCase{"AC", "A", "B", "B"}));

TEST_F(ShowTest, SlideInCurrentWorkspaceTakesTheNextWhenTheFocusedOneIsInFullScreen) {
    for (auto id : {"A", "B", "C"})
        addPad(std::string("p") + id, id);
    prefs.setCurrFocusedWorkspace("B");
    store.setInFullscreen("B", true);
    // The order is A, B, C with B in full screen, so the slide-in moves on to C and records it as
    // focused.
    coordinators.slides.slideInCurrentWorkspace();
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "C");
}

TEST_F(ShowTest, WorkspaceNumbersSkipIndexGroupsButCountGroupsWithoutDomain) {
    for (auto id : {"A", "B"})
        addPad(std::string("p") + id, id);
    // Groups as an older stored document may hold them, read again over the pads in memory.
    WorkspaceInfos stored = store.workspaceInfos();
    stored.workspaceGroups.insert(stored.workspaceGroups.begin(),
                                  WorkspaceGroup{.domainID = std::string(kIndexPageID), .workspaceID = "X"});
    // The insert above moved A's group from position 0 to 1, so this takes the domain from A. The
    // stored order is now the index group, A without a domain, then B, which makes A number 1 and
    // B number 2. Number 3 has no workspace and must do nothing.
    stored.workspaceGroups[1].domainID.reset();
    defaults.setData(defaults_keys::kWorkspaceInfos, record_json::encodeWorkspaceInfos(stored));
    tav::loadStoredState(store, prefs, indexPage);
    coordinators.slides.showWorkspaceNumber(1);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A");
    coordinators.slides.showWorkspaceNumber(2);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "B");
    log.clear();
    coordinators.slides.showWorkspaceNumber(3);
    EXPECT_TRUE(log.empty());
}

// The slides clear only the stored notes; the list, like every view, follows the store's announcement.
TEST_F(ShowTest, ClearingNotificationsEmptiesTheWorkspacesNotesAndTheListFollows) {
    addPad("a", "A");
    notes.add(NotificationInfo{.workspaceID = "A", .id = 1});
    // A note of another workspace, which must survive the clearing.
    notes.add(NotificationInfo{.workspaceID = "B", .id = 2});
    log.clear();
    coordinators.slides.clearWorkspaceNotifications("A");
    EXPECT_EQ(notes.count("A"), 0u);
    EXPECT_EQ(notes.count("B"), 1u);
    EXPECT_TRUE(has("list.cleared A"));
}

} // namespace
