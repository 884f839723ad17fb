// The switch in a real window under Xvfb: XTest presses, the knob read back from the screen.
#include "controls/buttons/NSSwitch.hpp"
#include "support/Drawing.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

#include <cstdlib>

using namespace tav;
using namespace tav::test;

namespace {

// Allows each channel to be off by three, so 252 passes for 255 and 251 does not. The tests use it
// on screen pixels to tell where the switch's knob is and what colour its track has, while XTest
// supplies the clicks and keys. SetUp() shows the window and stores its root origin, to which
// pixel() and pointAt() add the switch's offset of 10. Colours are polled with runUntil because
// the knob glides to its place.
bool near(const Rgb& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}

class SwitchWindow : public testing::Test {
  protected:
    Gtk::Window window;
    Gtk::Fixed fixed;
    NSSwitch control;
    XTestDriver input;
    // Raised by onSwitch alone, which separates a reported toggle from a mere change of on().
    int switches = 0;
    Point origin;

    void SetUp() override {
        window.set_decorated(false);
        window.move(200, 150);
        window.set_default_size(200, 120);
        window.add(fixed);
        fixed.put(control, 10, 10);
        control.onSwitch = [this](NSSwitch&) { ++switches; };
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return window.get_mapped(); }));
        ASSERT_TRUE(waitForDrawing(GTK_WIDGET(control.gobj())));
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        origin = {double(x), double(y)};
    }
    // A point of the switch, in root coordinates.
    Rgb pixel(int x, int y) { return screenPixel(int(origin.x) + 10 + x, int(origin.y) + 10 + y); }
    void pointAt(int x, int y) {
        input.moveTo(int(origin.x) + 10 + x, int(origin.y) + 10 + y);
        runFor(0.1);
    }
};

TEST_F(SwitchWindow, TheKnobSitsLeftWhenOffAndGlidesRightWhenClicked) {
    // No size is requested by the fixture, so this is the switch's own. The sampled points 16 and
    // 36 each lie 16 from an end of the 52.
    EXPECT_EQ(control.get_allocated_width(), 52);
    EXPECT_EQ(control.get_allocated_height(), 32);
    // The first drawing of the window comes when a loaded machine gets to it.
    EXPECT_TRUE(runUntil([&] { return near(pixel(16, 16), 255, 255, 255) && near(pixel(36, 16), 128, 128, 128); }, 10))
        << "the knob sits on the left of a grey track";
    pointAt(26, 16);
    input.click(1);
    ASSERT_TRUE(runUntil([&] { return switches == 1; }, 2));
    EXPECT_TRUE(control.on());
    // The knob lands on the right and the tint fills the track.
    EXPECT_TRUE(runUntil([&] { return near(pixel(36, 16), 255, 255, 255) && near(pixel(12, 16), 76, 217, 100); }, 10));
    // The old knob position has lost its white, so the knob has moved and not just widened.
    EXPECT_FALSE(near(pixel(16, 16), 255, 255, 255));
}

TEST_F(SwitchWindow, AReleaseOutsideStillToggles) {
    pointAt(26, 16);
    input.press(1);
    // The press must have been taken before the pointer leaves, otherwise the release would have
    // nothing to finish.
    ASSERT_TRUE(runUntil([&] { return control.pressed(); }, 2));
    // Outside the switch, which spans (10, 10) to (62, 42), yet within the window.
    input.moveTo(int(origin.x) + 150, int(origin.y) + 100);
    runFor(0.1);
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return switches == 1; }, 2));
    EXPECT_TRUE(control.on());
    EXPECT_FALSE(control.pressed());
}

TEST_F(SwitchWindow, KeysAndSettingFromCodeReportNothing) {
    window.present();
    runFor(0.2);
    pointAt(26, 16);
    input.key(XK_space);
    input.key(XK_Return);
    runFor(0.2);
    // Neither key toggles the switch, although the pointer rests on it.
    EXPECT_FALSE(control.on());
    control.setOn(true);
    EXPECT_TRUE(runUntil([&] { return near(pixel(36, 16), 255, 255, 255); }, 10));
    // setOn() moves the knob like a click does, but does not call onSwitch.
    EXPECT_EQ(switches, 0);
}

} // namespace
