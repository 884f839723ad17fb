// The info text window as a real window under Xvfb and openbox, showing the program's own shortcut text:
// XTest keys and a click into another window put it away; Shift on its own does not.
#include "platform/Resources.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "ui/panels/InfoTextWindow.hpp"
#include "ui/panels/InfoTextWindowController.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// The controller owns the info window, and the raw pointer beside it only lets the tests look
// inside, so it is valid just as long as the controller lives. The other window is there to take
// the focus away.
class InfoTextWindowGui : public testing::Test {
  protected:
    XTestDriver input;
    Gtk::Window other;
    InfoTextWindow* window = nullptr;
    std::unique_ptr<InfoTextWindowController> controller;

    void SetUp() override {
        other.set_default_size(200, 150);
        other.move(20, 20);
        other.show_all();
        ASSERT_TRUE(runUntil([&] { return other.get_mapped(); }));
        auto owned = std::make_unique<InfoTextWindow>(resources::directory());
        window = owned.get();
        controller = std::make_unique<InfoTextWindowController>(std::move(owned));
        controller->show("Shortcuts", 350, 250);
        // Being mapped is not enough: keys go to the active window, and losing the focus can only
        // be tested once the window has it.
        ASSERT_TRUE(runUntil([&] { return window->get_mapped() && window->property_is_active(); }, 5));
        runFor(0.2);
    }

    // Waits for the window to be gone, then checks that the opacity is back at 1, since a window
    // left faded would be invisible the next time it is shown.
    void expectClosed() {
        ASSERT_TRUE(runUntil([&] { return !controller->windowShown(); }, 3));
        EXPECT_FALSE(window->get_visible());
        EXPECT_EQ(window->get_opacity(), 1.0) << "the next show starts opaque";
    }
};

TEST_F(InfoTextWindowGui, ShowsTheShortcutTextCentredOnTheScreen) {
    const std::string text = window->infoTextView().plainText();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(text.rfind("Keyboard Shortcuts\n", 0), 0u) << text;
    const auto keys = text.find("Ctrl+Shift+W");
    ASSERT_NE(keys, std::string::npos);
    // The keys are bold in the text, and the tag that says so shows them bold.
    auto buffer = window->infoTextView().textView().get_buffer();
    // The search gives a position in bytes while the text buffer counts characters, so the bytes
    // before the match are converted to a character count.
    const auto at = buffer->get_iter_at_offset(int(g_utf8_pointer_to_offset(text.c_str(), text.c_str() + keys)));
    bool bold = false;
    for (const auto& tag : at.get_tags())
        bold |= tag->property_weight_set() && tag->property_weight() >= Pango::WEIGHT_BOLD;
    EXPECT_TRUE(bold);
    int x = 0, y = 0;
    window->get_window()->get_origin(x, y);
    const auto screen = window->get_screen();
    EXPECT_EQ(window->get_allocated_width(), 350);
    EXPECT_EQ(window->get_allocated_height(), 250);
    EXPECT_NEAR(x, (screen->get_width() - 350) / 2, 1);
    EXPECT_NEAR(y, (screen->get_height() - 250) / 2, 1);
}

TEST_F(InfoTextWindowGui, AnyKeyButNotAModifierAloneClosesIt) {
    input.key(XK_Shift_L);
    // Half a second leaves time for a wrongly started fade to show itself, and neither a closed
    // nor a fading window is accepted.
    runFor(0.5);
    EXPECT_TRUE(controller->windowShown());
    EXPECT_FALSE(controller->fading());
    input.key(XK_a);
    expectClosed();
}

TEST_F(InfoTextWindowGui, AClickIntoAnotherWindowClosesItAndItShowsAgainAfterwards) {
    int x = 0, y = 0;
    other.get_window()->get_origin(x, y);
    // The middle of the 200 x 150 window, measured from where the window manager really put it.
    input.moveTo(x + 100, y + 75);
    runFor(0.1);
    input.click(1);
    expectClosed();

    // The same controller and window are used again, so this also shows that closing leaves them
    // fit for another show.
    controller->show("Shortcuts", 350, 250);
    ASSERT_TRUE(runUntil([&] { return window->get_mapped() && window->property_is_active(); }, 5));
    input.key(XK_Escape);
    expectClosed();
}

} // namespace
