// The flat button and the draggable region under Xvfb and openbox, driven by XTest.
#include "controls/DraggableRegion.hpp"
#include "controls/buttons/FlatButton.hpp"
#include "support/MainLoop.hpp"
#include "support/PointerAim.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Drives button, drag region and coloured view widgets from a small undecorated window. A pointer
// test puts its widget into fixed, calls showAndWait(), then takes rootOrigin() and adds window
// offsets to it, because XTestDriver works in root coordinates. Between injected events the tests
// wait with runFor or runUntil, so that one step is handled before the next is sent. Widgets are
// locals of the test body and so go away before the fixture's fixed and window.
class ControlsWindow : public testing::Test {
  protected:
    Gtk::Window window;
    Gtk::Fixed fixed;
    XTestDriver input;

    void SetUp() override {
        window.set_decorated(false);
        window.move(200, 150);
        window.set_default_size(200, 120);
        window.add(fixed);
    }
    // The assertion leaves only this function when it fails, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void showAndWait() {
        input.moveTo(0, 0); // outside, so the window sees the pointer come in
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return shownOnScreen(window); }, kWindowManagerTime));
    }
    // Needs a realized window, since get_window() has nothing to ask before that. It asks afresh
    // at each call, which lets the drag test see the window move.
    Point rootOrigin() {
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        return {double(x), double(y)};
    }
};

TEST_F(ControlsWindow, AQuickClickReportsOnceAndAPushButtonReturnsToOff) {
    FlatButton button(Rect{0, 0, 60, 30});
    button.setButtonActiveColor({0, 0, 1, 1});
    int clicks = 0;
    bool onWhilePressed = false;
    button.onLeftClick = [&](FlatButton& b, GdkEvent*) {
        ++clicks;
        // Latches: one report made while the button is still on keeps the flag true, whatever
        // later reports find.
        onWhilePressed = onWhilePressed || b.isOn();
    };
    fixed.put(button, 10, 10);
    ASSERT_NO_FATAL_FAILURE(showAndWait());
    const Point o = rootOrigin();
    // The button lies at (10, 10) and is 60 by 30, so (40, 25) is its centre.
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.press(1);
    // The release must wait for this, or the on state between press and release would go
    // unobserved.
    ASSERT_TRUE(runUntil([&] { return button.isOn(); }, 2));
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return clicks == 1; }, 2));
    EXPECT_FALSE(button.isOn());
    EXPECT_FALSE(onWhilePressed);
    // Time for a second, late report to show up before the count is checked again.
    runFor(0.3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsWindow, PressMoveOutAndReleaseReportsNothing) {
    FlatButton button(Rect{0, 0, 60, 30});
    // Not momentary, so a counted click would leave the button on. Finding it off at the end shows
    // that the press was dropped, not that the button sprang back.
    button.setMomentary(false);
    int clicks = 0;
    button.onLeftClick = [&](FlatButton&, GdkEvent*) { ++clicks; };
    fixed.put(button, 10, 10);
    ASSERT_NO_FATAL_FAILURE(showAndWait());
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return button.isOn(); }, 2));
    // Inside the 200 by 120 window but clear of the button, which ends at (70, 40).
    input.moveTo(int(o.x + 150), int(o.y + 100));
    runFor(0.2);
    input.release(1);
    runFor(0.3);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isOn());
}

TEST_F(ControlsWindow, ADisabledButtonLetsPressesThroughAtHalfAlpha) {
    Gtk::EventBox behind;
    // Covers (0, 0) to (80, 50) and so the whole button, which puts the press at (40, 25) over
    // both widgets.
    behind.set_size_request(80, 50);
    behind.add_events(Gdk::BUTTON_PRESS_MASK);
    int behindPresses = 0;
    behind.signal_button_press_event().connect([&](GdkEventButton*) {
        ++behindPresses;
        return true;
    });
    FlatButton button(Rect{0, 0, 60, 30});
    int clicks = 0;
    button.onLeftClick = [&](FlatButton&, GdkEvent*) { ++clicks; };
    // Put first, so that the button put next lies above it.
    fixed.put(behind, 0, 0);
    fixed.put(button, 10, 10);
    button.setEnabled(false);
    ASSERT_NO_FATAL_FAILURE(showAndWait());
    EXPECT_NEAR(button.get_opacity(), 0.5, 0.01); // GTK keeps opacity in 1/255 steps
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.click(1);
    // Waiting for the press behind proves that it was delivered, so the zero clicks below are not
    // just an event still on its way.
    ASSERT_TRUE(runUntil([&] { return behindPresses == 1; }, 2));
    EXPECT_EQ(clicks, 0);
    button.setEnabled(true);
    // Full opacity is 255/255, which has no rounding, so an exact comparison holds here.
    EXPECT_EQ(button.get_opacity(), 1.0);
}

TEST_F(ControlsWindow, ADragPastFivePointsMovesTheWindowWithThePointer) {
    DraggableRegion region;
    region.set_size_request(200, 20);
    int starts = 0, ends = 0;
    region.onDraggingStart = [&](DraggableRegion&, GdkEvent*) { ++starts; };
    region.onDraggingEnd = [&](DraggableRegion&, GdkEvent*) { ++ends; };
    fixed.put(region, 0, 0);
    ASSERT_NO_FATAL_FAILURE(showAndWait());
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 50), int(o.y + 10));
    runFor(0.1);
    input.press(1);
    runFor(0.1);
    // Three points each way is about 4.2 in all, still short of five, so no drag may start.
    input.moveTo(int(o.x + 53), int(o.y + 13));
    runFor(0.1);
    EXPECT_EQ(starts, 0);
    for (int step = 1; step <= 8; ++step) {
        // Offsets count from the origin taken before the drag, so the targets do not shift as the
        // window moves. Step 8 ends at (130, 50), which is (80, 40) from the press.
        input.moveTo(int(o.x + 50 + step * 10), int(o.y + 10 + step * 5));
        runFor(0.05);
    }
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return ends == 1; }, 2));
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(runUntil(
        [&] {
            const Point now = rootOrigin();
            // The window makes up the full distance from the press, the first five points
            // included: (130, 50) less (50, 10) is (80, 40).
            return now.x == o.x + 80 && now.y == o.y + 40;
        },
        2));
}

// How far the pointer moves sideways between press and release, and how many clicks that should
// give.
struct HandOverCase {
    int moveBy;
    int clicks;
};

class WindowDraggableButtonTest : public ControlsWindow, public testing::WithParamInterface<HandOverCase> {};

TEST_P(WindowDraggableButtonTest, ClicksInPlaceAndHandsOverAfterFivePoints) {
    WindowDraggableButton button;
    button.set_size_request(60, 30);
    int clicks = 0;
    button.signal_clicked().connect([&] { ++clicks; });
    fixed.put(button, 10, 10);
    ASSERT_NO_FATAL_FAILURE(showAndWait());
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.press(1);
    runFor(0.1);
    // Even the longest move, to (45, 25), stays on the button, so a missing click cannot come from
    // leaving it.
    input.moveTo(int(o.x + 40 + GetParam().moveBy), int(o.y + 25));
    runFor(0.2);
    input.release(1);
    // The click, where one comes, comes with the release; none comes later.
    ASSERT_TRUE(runUntil([&] { return clicks >= GetParam().clicks; }));
    // With no click expected the wait above passes at once, and this pause is what would catch an
    // unwanted one.
    runFor(0.4);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// Both sides of the limit: four points still click, five hand the press over to the window drag.
INSTANTIATE_TEST_SUITE_P(Moves, WindowDraggableButtonTest,
                         testing::Values(HandOverCase{0, 1}, HandOverCase{4, 1}, HandOverCase{5, 0}));

TEST_F(ControlsWindow, AColouredViewReadsBackNothingUntilSet) {
    NSViewWithBackgroundColor view;
    EXPECT_EQ(view.backgroundColor(), std::nullopt);
    EXPECT_EQ(view.cornerRadius(), 0);
    view.setBackgroundColor(Rgba{1, 0, 0, 1});
    view.setCornerRadius(6);
    EXPECT_EQ(view.backgroundColor(), std::optional<Rgba>(Rgba{1, 0, 0, 1}));
    EXPECT_EQ(view.cornerRadius(), 6);
    // Clearing goes back to no colour at all, which is not the same as a transparent one.
    view.setBackgroundColor(std::nullopt);
    EXPECT_EQ(view.backgroundColor(), std::nullopt);
}

} // namespace
