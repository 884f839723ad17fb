// The sidebar's requests as they reach the controller, the live pads and the settings panel.
#include "AppFakes.hpp"

#include "app/AppSidebarActions.hpp"
#include "support/FakeConfigMenuWindow.hpp"
#include "ui/settings/ConfigMenuController.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

struct SidebarActionsTest : testing::Test, ControllerFixture {
    FakeConfigMenuWindow* window = new FakeConfigMenuWindow;
    ConfigMenuController panel{std::unique_ptr<ConfigMenuWindowView>(window)};
    AppSidebarActions actions{controller, store, nullptr, nullptr, panel};
};

TEST_F(SidebarActionsTest, MainPadShownOnlyForALiveShownMainPadOfThatWorkspace) {
    auto a = addPad("a", "A");
    auto bs = addPad("bs", "B", false);
    EXPECT_FALSE(actions.isMainPadShown("A"));
    a->shown_ = true;
    bs->shown_ = true;
    EXPECT_TRUE(actions.isMainPadShown("A"));
    EXPECT_FALSE(actions.isMainPadShown("B")) << "a sub pad is no main pad";
    EXPECT_FALSE(actions.isMainPadShown("nowhere"));
    a->closed_ = true;
    EXPECT_FALSE(actions.isMainPadShown("A"));
}

TEST_F(SidebarActionsTest, WithoutWindowsNoPadWindowIsFound) { EXPECT_EQ(actions.padWindow("a"), nullptr); }

TEST_F(SidebarActionsTest, AnotherIconsPanelReplacesAFadingOneAtOnce) {
    int closedA = 0, closedB = 0;
    EXPECT_EQ(actions.showSettingsPanel("A", {}, [&] { ++closedA; }), SidebarActions::PanelResult::opened);
    EXPECT_EQ(actions.showSettingsPanel("A", {}, [&] { ++closedA; }), SidebarActions::PanelResult::alreadyShown);

    panel.hide(true); // A starts fading out, then B's icon is clicked
    EXPECT_EQ(actions.showSettingsPanel("B", {}, [&] { ++closedB; }), SidebarActions::PanelResult::opened);
    window->finishFade(); // a late completion of A's fade
    EXPECT_TRUE(panel.menuShown());
    EXPECT_EQ(panel.menuWorkspaceID(), "B");
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(closedB, 0);
}

} // namespace
