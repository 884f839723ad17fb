// The pad button in a real window under Xvfb and openbox: XTest presses, a drag that moves the window.
#include "controls/buttons/PadButton.hpp"
#include "support/MainLoop.hpp"
#include "support/PointerAim.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Presses and drags a pad button and watches both its callbacks and the window's position. Each
// callback appends its letter to reports, so a single string shows which came, how often and in
// what order. SetUp() waits until the window is on screen, after which the tests take its root
// origin and aim from there. The first two tests use the button as built, the last one turns
// dragging off.
class PadButtonWindow : public testing::Test {
  protected:
    Gtk::Window window;
    Gtk::Fixed fixed;
    PadButton button{Rect{0, 0, 60, 30}};
    XTestDriver input;
    std::string reports;

    void SetUp() override {
        window.set_decorated(false);
        window.move(200, 150);
        window.set_default_size(200, 120);
        window.add(fixed);
        fixed.put(button, 10, 10);
        button.onLeftClick = [this](Gtk::Widget&, GdkEvent*) { reports += 'L'; };
        button.onDraggingStart = [this](Gtk::Widget&, GdkEvent*) { reports += 'S'; };
        button.onDraggingEnd = [this](Gtk::Widget&, GdkEvent*) { reports += 'E'; };
        button.signalClicked().connect([this] { reports += 'C'; });
        input.moveTo(0, 0); // outside, so the window sees the pointer come in
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return shownOnScreen(window); }, kWindowManagerTime));
    }
    Point rootOrigin() {
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        return {double(x), double(y)};
    }
};

TEST_F(PadButtonWindow, APressReleasedInPlaceClicksOnceAndLeavesTheWindow) {
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return button.isOn(); }, 10));
    input.release(1);
    // Both reports come after the release, onLeftClick before signalClicked.
    ASSERT_TRUE(runUntil([&] { return reports == "LC"; }, 10));
    EXPECT_FALSE(button.isOn());
    runFor(0.2);
    // A press without motion must not shift the window.
    EXPECT_EQ(rootOrigin(), o);
    EXPECT_EQ(reports, "LC");
}

TEST_F(PadButtonWindow, OneMotionDragsTheWindowAndReportsNoClick) {
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.press(1);
    runFor(0.1);
    // A move of (3, 1), about 3.2 points, is already enough to start a drag here.
    input.moveTo(int(o.x + 43), int(o.y + 26));
    ASSERT_TRUE(runUntil([&] { return reports == "S"; }, 10));
    for (int step = 1; step <= 6; ++step) {
        // Counted from the press point with the old origin, so step 6 ends (60, 30) away, which is
        // the shift expected of the window below.
        input.moveTo(int(o.x + 40 + step * 10), int(o.y + 25 + step * 5));
        runFor(0.05);
    }
    input.release(1);
    // Start, end, then signalClicked. The left click is the report that a drag leaves out; the
    // clicked signal still comes.
    ASSERT_TRUE(runUntil([&] { return reports == "SEC"; }, 10));
    EXPECT_FALSE(button.isDragging());
    EXPECT_TRUE(runUntil(
        [&] {
            const Point now = rootOrigin();
            return now.x == o.x + 60 && now.y == o.y + 30;
        },
        10));
}

TEST_F(PadButtonWindow, AButtonThatDoesNotDragClicksAtThePress) {
    button.setDraggable(false);
    const Point o = rootOrigin();
    input.moveTo(int(o.x + 40), int(o.y + 25));
    runFor(0.1);
    input.press(1);
    // Waits for the report before any release is sent, which shows that the press alone causes it.
    ASSERT_TRUE(runUntil([&] { return reports == "L"; }, 10));
    // Far enough to start a drag on a draggable button, so the unchanged origin below means
    // something.
    input.moveTo(int(o.x + 70), int(o.y + 45));
    runFor(0.1);
    input.release(1);
    runFor(0.2);
    // No second L at the release, and no C either.
    EXPECT_EQ(reports, "L");
    EXPECT_EQ(rootOrigin(), o);
}

} // namespace
