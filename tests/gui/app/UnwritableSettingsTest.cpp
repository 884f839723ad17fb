// The real program under Xvfb with a notification server written here, started on a settings folder the user
// made read-only (which the program respects even as root), or with an autostart folder that refuses the login
// entry (a folder stands where the file belongs, which refuses even root). A folder where a settings document
// belongs is no way to refuse one write: it makes that document unreadable (UnreadableSettingsTest).
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>

using namespace tav::test;

namespace {

TEST(UnwritableSettings, OneNoticeSaysWhereSettingsCannotBeSaved) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    const std::string folder = std::filesystem::path(storedDocumentPath("globalPrefs")).parent_path().string();
    ASSERT_EQ(g_mkdir_with_parents(folder.c_str(), 0500), 0);
    ASSERT_EQ(g_chmod(folder.c_str(), 0500), 0);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
    const auto notice = notifications.received().front();
    EXPECT_EQ(notice.summary, "Settings cannot be saved");
    EXPECT_NE(notice.body.find(folder), std::string::npos) << notice.body;

    // More changes fail the same way and say nothing more.
    const std::string item = tray.registrations().back();
    for (int i = 0; i < 3; ++i) {
        tray.callItem(item, "Activate");
        runFor(0.5);
    }
    runFor(1.0);
    EXPECT_EQ(notifications.received().size(), 1u);
    EXPECT_TRUE(app.terminate()) << "the program runs on and quits cleanly";
    EXPECT_FALSE(storedDocument("padInfos")) << "the folder stays as the user made it";
}

TEST(UnwritableSettings, StartAtLoginThatCannotBeWrittenStaysOffAndIsToldOnce) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    const std::string entry =
        (std::filesystem::path(g_get_user_config_dir()) / "autostart" / "app.tavloren.Tavloren.desktop").string();
    ASSERT_EQ(g_mkdir_with_parents(entry.c_str(), 0700), 0);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    XTestDriver input;
    // Preferences... > Start at Login in the status item's menu, by keyboard.
    auto chooseStartAtLogin = [&] {
        input.moveTo(600, 300);
        tray.callItem(tray.registrations().back(), "ContextMenu");
        ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the status item's menu shows";
        for (int i = 0; i < 3; ++i)
            input.key(XK_Down);
        input.key(XK_Right);
        ASSERT_TRUE(runUntil([] { return shownMenus() == 2; }, 30)) << "the preferences submenu shows";
        // Keyboard Shortcut, Disable Mouse Slide Triggering, Auto Slide Out, Hide Status Bar Icon, Start at Login.
        for (int i = 0; i < 5; ++i)
            input.key(XK_Down);
        input.key(XK_Return);
        ASSERT_TRUE(runUntil([] { return shownMenus() == 0; }, 30));
    };
    auto storedLaunchAtLogin = [] {
        const auto prefs = storedDocument("globalPrefs");
        return prefs && prefs->value("launchAtLogin", false);
    };

    chooseStartAtLogin();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 20)) << "the user is told";
    EXPECT_EQ(notifications.received().front().summary, "Start at Login cannot be changed");
    EXPECT_NE(notifications.received().front().body.find(entry), std::string::npos);
    EXPECT_FALSE(storedLaunchAtLogin()) << "the item stays unchecked";

    runFor(0.5);
    chooseStartAtLogin();
    ASSERT_FALSE(HasFatalFailure());
    runFor(1.0);
    EXPECT_EQ(notifications.received().size(), 1u) << "told once";
    EXPECT_FALSE(storedLaunchAtLogin());
    EXPECT_TRUE(app.terminate());
}

} // namespace
