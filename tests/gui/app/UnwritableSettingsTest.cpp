// The real program under Xvfb with a notification server written here, started on a settings folder the user
// made read-only (which the program respects even as root). A folder where a document belongs is no longer a
// way to refuse one write: it makes that document unreadable (UnreadableSettingsTest).
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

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

} // namespace
