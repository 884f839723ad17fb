// Desktop changes, the overview, screens, theme and wake over recording pads and a hand-driven clock: which
// pads move, redraw or reload, and in what order the parts around them follow.
#include "AppFakes.hpp"

#include "state/RecordJson.hpp"
#include "state/StoredStateLoad.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct DesktopChanges : testing::Test, CoordinatorsFixture {
    // Workspace A (focused): a main pad and a sub pad; workspace B: a main pad; and a controller whose
    // record is gone.
    std::shared_ptr<FakePad> a, as, b;
    void SetUp() override {
        a = addPad("a", "A", true, "mail.example");
        as = addPad("as", "A", false, "mail.example");
        b = addPad("b", "B", true, "chat.example");
        coordinators.workspaces.makePadController("orphan", true);
        prefs.setCurrFocusedWorkspace("A");
        prefs.setMainState(PadState::Normal);
        log.clear();
    }
    void followWorkspace(bool follow) {
        GlobalPrefs global = prefs.globalPrefs();
        global.followWorkspace = follow;
        defaults.setData(defaults_keys::kGlobalPrefs, record_json::encodeGlobalPrefs(global));
        tav::loadStoredState(store, prefs, indexPage);
        log.clear();
    }
    int handlings() const { return int(std::count(log.begin(), log.end(), "trackers.raise")); }
};

TEST_F(DesktopChanges, WithoutTheOverviewAChangeIsHandledAtOnce) {
    coordinators.following.workspaceChanged();
    EXPECT_EQ(handlings(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 0) << "no poll runs";
}

TEST_F(DesktopChanges, ChangesMadeInTheOverviewAreHandledOnceAfterTheFirstInput) {
    coordinators.following.missionControlObserver().setup();
    missionControl.show();
    ASSERT_TRUE(coordinators.following.missionControlObserver().inMissionControl());
    coordinators.following.workspaceChanged();
    coordinators.following.workspaceChanged();
    scheduler.advance(2.0);
    coordinators.following.workspaceChanged();
    EXPECT_EQ(handlings(), 0) << "still in the overview";

    missionControl.tap();
    EXPECT_FALSE(coordinators.following.missionControlObserver().inMissionControl());
    EXPECT_FALSE(missionControl.input) << "the input monitor goes with the overview";
    scheduler.advance(DesktopFollowing::missionControlPollSeconds);
    EXPECT_EQ(handlings(), 1);
    scheduler.advance(5.0);
    EXPECT_EQ(handlings(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);

    missionControl.tap();
    EXPECT_FALSE(coordinators.following.missionControlObserver().inMissionControl()) << "a later input changes nothing";
}

struct SpaceCase {
    const char* name;
    bool follow;
    PadState mainState;
    bool bInFullscreen;
    std::vector<std::uint32_t> screens;
    bool frozen;
    std::vector<std::string> expected;
};

class SpaceChange : public DesktopChanges, public testing::WithParamInterface<SpaceCase> {};

TEST_P(SpaceChange, MovesFollowingPadsRaisesTheTrackersAndRechecksSeveralScreens) {
    const SpaceCase& c = GetParam();
    followWorkspace(c.follow);
    prefs.setMainState(c.mainState);
    b->fullscreen_ = c.bInFullscreen;
    screens.numbers = c.screens;
    coordinators.slides.freeze = c.frozen;
    coordinators.slides.monitor().scheduleLoseFocusAction();
    log.clear();

    coordinators.following.handleSpaceChange();
    EXPECT_EQ(log, c.expected);
    scheduler.advance(1.0);
    EXPECT_EQ(prefs.globalPrefs().mainState, c.mainState) << "a pending lose-focus slide is cancelled";
    if (!c.frozen) {
        EXPECT_TRUE(monitor.isInstalled());
    }
}

const std::vector<std::uint32_t> oneScreen{11}, twoScreens{11, 12};

INSTANTIATE_TEST_SUITE_P(
    Table, SpaceChange,
    testing::Values(SpaceCase{"FollowingPadsMove",
                              true,
                              PadState::Normal,
                              false,
                              oneScreen,
                              false,
                              {"a.moveToActiveSpace", "as.moveToActiveSpace", "b.moveToActiveSpace", "trackers.raise"}},
                    SpaceCase{"AFullscreenPadShowsTheFocusedMainPadAgain",
                              true,
                              PadState::Normal,
                              true,
                              oneScreen,
                              false,
                              {"a.moveToActiveSpace", "a.show", "as.moveToActiveSpace", "b.moveToActiveSpace",
                               "trackers.raise"}},
                    SpaceCase{"SlidOutNothingIsShown",
                              true,
                              PadState::Minimized,
                              true,
                              oneScreen,
                              false,
                              {"a.moveToActiveSpace", "as.moveToActiveSpace", "b.moveToActiveSpace", "trackers.raise"}},
                    SpaceCase{"NotFollowingPadsStayButTheScreensAreRechecked",
                              false,
                              PadState::Normal,
                              false,
                              twoScreens,
                              false,
                              {"trackers.raise", "sidebar.refresh", "trackers.rebuild", "trackers.show"}},
                    SpaceCase{"FrozenWhilePrinting", true, PadState::Normal, true, twoScreens, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenCase {
    const char* name;
    std::optional<std::uint32_t> mainBefore;
    std::vector<std::uint32_t> screens;
    std::optional<std::uint32_t> underMouse;
    std::optional<std::uint32_t> mainAfter;
};

class ScreensChange : public DesktopChanges, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreensChange, KeepsTheMainScreenByNumberElseTakesTheOneUnderTheMouse) {
    const ScreenCase& c = GetParam();
    screens.numbers = {11, 12, 13};
    coordinators.slides.setCurrMainScreen(c.mainBefore);
    screens.numbers = c.screens;
    screens.underMouse = c.underMouse;
    b->shown_ = true;
    log.clear();

    coordinators.following.screensChanged();
    EXPECT_EQ(coordinators.slides.currMainScreen(), c.mainAfter);
    if (c.mainAfter) {
        EXPECT_EQ(prefs.globalPrefs().currScreenNumber, std::optional<std::int64_t>(*c.mainAfter));
    }
    EXPECT_THAT(log, ElementsAre("b.layout", "sidebar.refresh", "trackers.rebuild", "trackers.show"));
}

INSTANTIATE_TEST_SUITE_P(Table, ScreensChange,
                         testing::Values(ScreenCase{"StillThere", 12, {11, 12}, 11, 12},
                                         ScreenCase{"UnpluggedFallsToTheMouse", 13, {11, 12}, 11, 11},
                                         ScreenCase{
                                             "UnpluggedWithTheMouseNowhere", 13, {11}, std::nullopt, std::nullopt},
                                         ScreenCase{"NoneBeforeTakesTheMouse", std::nullopt, {11, 12}, 12, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopChanges, ASingleScreenNeverRunsTheScreenHandling) {
    coordinators.following.handleSpaceChange();
    EXPECT_THAT(log, testing::Not(testing::Contains("trackers.rebuild")));
}

TEST_F(DesktopChanges, ThemeChangeRedrawsStatusAndSidebarAtOnceAndThePadsAMomentLater) {
    addPad("gone", "B", false)->closed_ = true;
    const int statusBefore = shell.statusRefreshes;
    coordinators.following.themeChanged();
    EXPECT_THAT(log, ElementsAre("darkTheme", "icons.refreshAdd", "sidebar.refresh"));
    EXPECT_EQ(shell.statusRefreshes, statusBefore + 1);

    log.clear();
    scheduler.advance(DesktopFollowing::appearanceDelaySeconds / 2);
    EXPECT_THAT(log, IsEmpty());
    scheduler.advance(DesktopFollowing::appearanceDelaySeconds);
    EXPECT_THAT(log, ElementsAre("a.appearance", "as.appearance", "b.appearance", "orphan.appearance"));
}

TEST_F(DesktopChanges, WakeReloadsOnlyMarkedPadsThenAsksTheServicesAndMarksTheIndexPad) {
    addPad("index", std::string(kIndexPageID), true, std::string(kIndexPageID));
    padRecipes.reloadingOnAwake = {"mail.example"};
    coordinators.following.onSystemWake();
    EXPECT_THAT(log, ElementsAre("a.reload", "as.reload", "awakeSignal", "updateNow", "recipesInBackground",
                                 "index.scheduleReload"));
}

TEST_F(DesktopChanges, WakeWithoutAnIndexPadStillAsksTheServices) {
    coordinators.following.onSystemWake();
    EXPECT_THAT(log, ElementsAre("awakeSignal", "updateNow", "recipesInBackground"));
}

} // namespace
