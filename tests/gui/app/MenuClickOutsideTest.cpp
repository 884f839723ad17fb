// The real program under Xvfb: a menu opened from the pad's side strip or from the sidebar is closed by a
// click elsewhere, and that click only closes the menu; the next click elsewhere slides the pads out.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>

using namespace tav::test;

namespace {

struct Opener {
    const char* name;
    int button;
    // The point to press, from the pad's whole frame: the side strip runs down its left edge.
    int (*x)(const ScreenRect&);
    int (*y)(const ScreenRect&);
};

int stripCentre(const ScreenRect& pad) { return pad.x + 15; }
int stripMiddle(const ScreenRect& pad) { return pad.y + pad.height / 2; }
// The index page's icon sits 10 points above the bottom of the strip and is 30 points high.
int indexIcon(const ScreenRect& pad) { return pad.y + pad.height - 25; }

struct MenuClickOutside : testing::TestWithParam<Opener> {};

TEST_P(MenuClickOutside, TheClickThatClosesTheMenuLeavesThePadsIn) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto placed = waitForMainPadSlidIn();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    runFor(2.0); // the sidebar is drawn and the show's pause is over

    XTestDriver input;
    const Opener& opener = GetParam();
    input.moveTo(opener.x(pad), opener.y(pad));
    runFor(0.2);
    input.click(opener.button);
    ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the menu is up";

    input.moveTo(40, 400);
    runFor(0.1);
    input.click();
    runFor(1.5);
    EXPECT_EQ(storedMainState(), 0) << "the click closed the menu and nothing more";

    input.click();
    EXPECT_TRUE(runUntil([] { return storedMainState() == 1; }, 10)) << "the next click elsewhere slides out";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuClickOutside,
                         testing::Values(Opener{"SideStripRightClick", 3, stripCentre, stripMiddle},
                                         Opener{"IndexIconClick", 1, stripCentre, indexIcon}),
                         [](const testing::TestParamInfo<Opener>& info) { return std::string(info.param.name); });

} // namespace
