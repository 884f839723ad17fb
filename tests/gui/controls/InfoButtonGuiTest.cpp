// The info button in a real window under Xvfb: the drawn "?", clicks and hover driven by XTest.
#include "controls/buttons/InfoButton.hpp"
#include "support/Drawing.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Shows an info button in a plain window, then checks its pixels and how its popover opens and
// closes. show() has to come before pointAt() and any screen read, because it waits for the
// drawing and stores the window's root origin. pointAt() takes button coordinates and adds that
// origin and the button's offset of 10. Settings such as show-on-hover are made before show().
class InfoButtonWindow : public testing::Test {
  protected:
    Gtk::Window window;
    Gtk::Fixed fixed;
    InfoButton button{Size{30, 20}};
    XTestDriver input;
    Point origin;

    void SetUp() override {
        window.set_decorated(false);
        window.move(200, 150);
        window.set_default_size(300, 120);
        window.add(fixed);
        fixed.put(button, 10, 10);
        button.content = "Explains the setting beside it.";
        button.setPrimaryColor({0, 0, 1, 1});
    }
    void show() {
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return window.get_mapped(); }));
        ASSERT_TRUE(waitForDrawing(GTK_WIDGET(button.gobj())));
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        origin = {double(x), double(y)};
    }
    void pointAt(int x, int y) {
        input.moveTo(int(origin.x) + 10 + x, int(origin.y) + 10 + y);
        runFor(0.15);
    }
};

TEST_F(InfoButtonWindow, DrawsAWhiteQuestionMarkInAFilledCircle) {
    show();
    // The button was given a height of 20 but is expected to be as high as it is wide, which makes
    // the 30 by 30 grab below fit it.
    ASSERT_EQ(button.get_allocated_height(), 30);
    const auto area = screenArea(int(origin.x) + 10, int(origin.y) + 10, 30, 30);
    // Guards the indexing below: the pixels come row by row, so (x, y) is at y * 30 + x.
    ASSERT_EQ(area.size(), 900u);
    int glyph = 0, circle = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const Rgb& p = area[y * 30 + x];
            const bool middle = x >= 8 && x < 22 && y >= 6 && y < 24;
            // Pure white only, so the blended edge pixels of the glyph do not count.
            if (middle && p.r == 255 && p.g == 255 && p.b == 255) ++glyph;
            // Blue at the idle alpha over the window's background.
            if (p.b > 200 && p.r < 190 && p.g < 190) ++circle;
        }
    EXPECT_GT(glyph, 8);
    // A full circle 30 across has about 707 pixels, so 300 leaves ample room for the glyph and
    // soft edges.
    EXPECT_GT(circle, 300);
    // The glyph sits in the middle: the circle's rim holds none of it.
    const Rgb rim = area[15 * 30 + 4];
    // Row 15, column 4 lies left of the box searched for the glyph, and a white pixel there would
    // have a red of 255.
    EXPECT_LT(rim.r, 190);
}

TEST_F(InfoButtonWindow, TwoClicksShowThenCloseThePopover) {
    show();
    pointAt(15, 15);
    input.click(1);
    ASSERT_TRUE(runUntil([&] { return button.popoverShown(); }, 2));
    // Being shown is the button's own state; the second click waits until GTK has mapped the
    // popover too.
    ASSERT_TRUE(runUntil([&] { return button.popover()->get_mapped(); }, 2));
    runFor(0.2);
    input.click(1);
    EXPECT_TRUE(runUntil([&] { return !button.popoverShown(); }, 2));
}

TEST_F(InfoButtonWindow, AClickElsewhereClosesThePopover) {
    show();
    pointAt(15, 15);
    input.click(1);
    // popover() is tested first, because polling starts before the click has been handled.
    ASSERT_TRUE(runUntil([&] { return button.popover() && button.popover()->get_mapped(); }, 2));
    runFor(0.2);
    // Still inside the 300 by 120 window, but well away from the button.
    input.moveTo(int(origin.x) + 250, int(origin.y) + 100);
    runFor(0.1);
    input.click(1);
    EXPECT_TRUE(runUntil([&] { return !button.popoverShown(); }, 2));
}

TEST_F(InfoButtonWindow, HoverShowsThePopoverAndLeavingClosesIt) {
    button.setShowOnHover(true);
    show();
    // Starts from outside the button, so that the next move really enters it.
    input.moveTo(int(origin.x) + 250, int(origin.y) + 100);
    runFor(0.1);
    pointAt(15, 15);
    ASSERT_TRUE(runUntil([&] { return button.popoverShown(); }, 2));
    // The popover opening must not itself pass for the pointer leaving and close it again.
    runFor(0.3);
    EXPECT_TRUE(button.popoverShown());
    EXPECT_TRUE(button.mouseInside());
    // Window point (25, 100), below the button, which ends at 40.
    pointAt(15, 90);
    EXPECT_TRUE(runUntil([&] { return !button.popoverShown(); }, 2));
    EXPECT_FALSE(button.mouseInside());
}

} // namespace
