// The transient popup as a real window under Xvfb and openbox: Escape and a click elsewhere from XTest.
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "ui/PopupWindowController.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Shows a popup beside an ordinary window and drives it with real key and pointer events. Setup
// leaves the popup active under its controller, whose callback counts finished fades in a shared
// counter. The tests send input, then wait on that counter or the controller's state.
class PopupWindowGui : public testing::Test {
  protected:
    XTestDriver input;
    Gtk::Window other;
    int fadeOuts = 0;
    std::unique_ptr<PopupWindowController> controller;
    PopupWindow* window = nullptr;

    void SetUp() override {
        // Another window first, so the popup is the last one shown and keeps the focus.
        other.set_default_size(200, 150);
        other.move(600, 300);
        other.show_all();
        ASSERT_TRUE(runUntil([&] { return other.get_mapped(); }));
        auto popup = std::make_unique<PopupWindow>();
        popup->set_default_size(160, 90);
        popup->move(300, 200);
        window = popup.get();
        // The raw pointer was taken first, as the controller now owns the popup.
        controller =
            std::make_unique<PopupWindowController>(std::move(popup), [this](PopupWindowController&) { ++fadeOuts; });
        window->present();
        // Without the focus, Escape would not reach the popup.
        ASSERT_TRUE(runUntil([&] { return window->get_mapped() && window->property_is_active(); }, 5));
        runFor(0.2);
    }
};

TEST_F(PopupWindowGui, EscapeTwiceFadesOutOnceAndCloses) {
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return controller->state == PopupWindowState::fadingOut; }, 2));
    // Sent while the fade is running, so it must not start another.
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return fadeOuts == 1; }, 3));
    EXPECT_EQ(controller->state, PopupWindowState::normal);
    EXPECT_FALSE(window->get_visible());
    // Gives a wrong second callback time to arrive.
    runFor(0.5);
    EXPECT_EQ(fadeOuts, 1);
}

TEST_F(PopupWindowGui, AClickIntoAnotherWindowFadesItOut) {
    EXPECT_EQ(fadeOuts, 0);
    int x = 0, y = 0;
    other.get_window()->get_origin(x, y);
    // The middle of the 200 by 150 window.
    input.moveTo(x + 100, y + 75);
    runFor(0.1);
    input.click(1);
    ASSERT_TRUE(runUntil([&] { return fadeOuts == 1; }, 3));
    EXPECT_FALSE(window->get_visible());
}

} // namespace
