// The menu's requests as they reach the controller, the shell and the web data.
#include "AppFakes.hpp"

#include "app/AppMenuActions.hpp"
#include "app/AppUpdateController.hpp"
#include "ui/AboutPanel.hpp"
#include "ui/AlertPresenter.hpp"
#include "web/engine/WebPadServices.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;

namespace {

// Drops the alert without calling the Answered argument, so a flow that asks something gets no
// reply in these tests.
struct NoAlerts final : AlertPresenter {
    void show(const Alert&, Answered) override {}
};
struct NoOpener final : ExternalOpener {
    void open(const std::string&, bool) override {}
};

// Members are built in declaration order: alerts and opener must stand before updates, and updates
// and about before actions, because each is passed to a later constructor.
struct MenuActionsTest : testing::Test, ControllerFixture {
    std::vector<std::string> calls;
    NoAlerts alerts;
    NoOpener opener;
    AppUpdateController updates{{scheduler, alerts, opener, [](const std::string&) { return nullptr; }}, "", "1.0.0"};
    AboutPanel about{scheduler};
    // The four hooks are matched by position, and each records its own word, so two hooks swapped
    // here would show up in calls.
    AppMenuActions actions{controller,
                           shell,
                           store,
                           updates,
                           about,
                           {[this] { calls.push_back("cookies"); }, [this] { calls.push_back("stores"); },
                            [this] { calls.push_back("cache"); }, [this] { calls.push_back("quit"); }}};
};

TEST_F(MenuActionsTest, WebDataAndQuitGoToTheirHooksOnly) {
    actions.clearAllCookies();
    actions.removeAllWebsiteDataStores();
    actions.cleanWebCache();
    actions.terminate();
    EXPECT_THAT(calls, ElementsAre("cookies", "stores", "cache", "quit"));
}

// The second pad is added with false and is still reached. Both rounds follow the order of adding,
// and the reloads finish before the first mute.
TEST_F(MenuActionsTest, ReloadAndMuteReachEveryPadInListOrder) {
    addPad("a", "A");
    addPad("as", "A", false);
    addPad("b", "B");
    actions.reloadAllPads();
    actions.updateMuteOfAllPads();
    EXPECT_THAT(log, ElementsAre("a.reload", "as.reload", "b.reload", "a.mute", "as.mute", "b.mute"));
}

TEST_F(MenuActionsTest, TriggerPlaceReachesTheControllerWhichMovesTheTrackersAtOnce) {
    // The log is not cleared after this line, so the exact match below also requires that the
    // state change itself logs nothing.
    store.setMainState(PadState::Minimized);
    actions.setPadTriggerPlace(PadTriggerPlace::Corner);
    EXPECT_EQ(store.globalPrefs().padTriggerPlace, PadTriggerPlace::Corner);
    EXPECT_THAT(log, ElementsAre("sidebar.refresh", "trackers.rebuild", "trackers.show"))
        << "slid out, the trackers still move to the corners";
}

} // namespace
