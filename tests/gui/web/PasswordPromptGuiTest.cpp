// The legacy password prompt's window and field under Xvfb and openbox, and the legacy printer loading a
// loopback page with a recording print runner.
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "ui/password/PasswordWindowController.hpp"
#include "web/print/PadPrinter.hpp"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

using namespace tav;
using namespace tav::test;

namespace {

TEST(PasswordPrompt, TheSecureFieldTellsWhileItIsEdited) {
    PasswordWindow window;
    window.show();
    window.present();
    // GTK tells a widget about keyboard focus only while its toplevel is active, so the focus
    // checks below would time out without this wait.
    ASSERT_TRUE(runUntil([&] { return window.is_active(); }, 10));
    FocusingSecureTextField& field = window.passwordView.passwordField;
    EXPECT_FALSE(field.get_visibility()) << "the password is never shown";

    field.grab_focus();
    ASSERT_TRUE(runUntil([&] { return field.isFocused; }, 5));
    window.passwordView.usernameField.grab_focus();
    ASSERT_TRUE(runUntil([&] { return !field.isFocused; }, 5)) << "giving the focus up ends the editing";
    field.selectText();
    // Checked without running the main loop: selectText has to mark the field as focused before it
    // returns.
    EXPECT_TRUE(field.isFocused);
}

TEST(PasswordPrompt, EscapeEmptiesTheFieldBeingEditedBeforeTheFieldSeesIt) {
    PasswordWindow window;
    window.show();
    window.present();
    ASSERT_TRUE(runUntil([&] { return window.is_active(); }, 10));
    // Filled first, so that an empty field afterwards can only come from the key.
    window.passwordView.usernameField.set_text("me");
    window.passwordView.usernameField.grab_focus();
    // The key goes through the X server to whatever holds the keyboard, so the field must have it
    // before Escape is sent.
    ASSERT_TRUE(runUntil([&] { return window.passwordView.usernameField.has_focus(); }, 5));
    XTestDriver().key(GDK_KEY_Escape);
    EXPECT_TRUE(runUntil([&] { return window.passwordView.usernameField.get_text().empty(); }, 5));
}

TEST(PasswordPrompt, LosingTheKeyboardWhileShownFadesTheWindowOutOnce) {
    PasswordWindowController controller;
    // Set by hand because the test shows the window directly; the controller ignores a lost
    // keyboard while this is false.
    controller.windowShown = true;
    controller.passwordWin->show();
    controller.passwordWin->present();
    ASSERT_TRUE(runUntil([&] { return controller.passwordWin->is_active(); }, 10));

    Gtk::Window other;
    other.set_default_size(200, 100);
    other.show();
    other.present();
    // The fade has to be seen under way first; windowShown drops only at its end, and fading must
    // be cleared by then.
    ASSERT_TRUE(runUntil([&] { return controller.fading; }, 10));
    ASSERT_TRUE(runUntil([&] { return !controller.windowShown; }, 5));
    EXPECT_FALSE(controller.fading);
    EXPECT_FALSE(controller.passwordWin->get_visible()) << "faded out and hidden";
}

TEST(PasswordPrompt, ResigningWhileNotShownDoesNothing) {
    PasswordWindowController controller;
    // Called directly, without any window shown: neither flag may change.
    controller.windowDidResignKey();
    EXPECT_FALSE(controller.fading);
    EXPECT_FALSE(controller.windowShown);
}

TEST(PadPrinter, PrintsALoadedPageOnceAndDropsItsView) {
    LoopbackServer server;
    server.serve("/", LoopbackServer::Response{.body = "<p>to print</p>"});
    Gtk::Window window;
    int runs = 0;
    // Holds the printer's completion callback, so the test decides when the print question closes.
    std::function<void()> finish;
    // Stands in for the print dialog: it counts the runs and checks the parent and settings
    // without printing. Its captures are declared before the printer and so outlive it.
    PadPrinter printer(window.gobj(), nullptr,
                       [&](WebKitPrintOperation* operation, GtkWindow* parent, std::function<void()> done) {
                           ++runs;
                           EXPECT_EQ(parent, window.gobj());
                           EXPECT_NE(webkit_print_operation_get_print_settings(operation), nullptr);
                           finish = std::move(done);
                       });
    printer.load(server.url("/"));
    ASSERT_TRUE(runUntil([&] { return runs == 1; }, 20));
    EXPECT_NE(printer.printView(), nullptr) << "kept while the print question is open";
    finish();
    // The view is dropped inside finish() itself, as no main loop runs in between.
    EXPECT_EQ(printer.printView(), nullptr);
    // Leaves time for a late second print to show up in the count.
    runFor(0.5);
    EXPECT_EQ(runs, 1);
}

} // namespace
