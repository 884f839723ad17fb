// The real program as `cmake --install` lays it out in a folder of the test's, with gettext catalogues compiled
// into its resources while the test runs, under a session that asks for their language; the desktop notice it
// gives on a read-only settings folder shows what it said.
#include "support/Catalogue.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/TempDir.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tav::test;

namespace {

bool install(const std::string& prefix) {
    const std::string build = std::filesystem::path(programPath()).parent_path().parent_path().string();
    const char* argv[] = {TAV_CMAKE_COMMAND, "--install", build.c_str(), "--prefix", prefix.c_str(), nullptr};
    gint status = 0;
    GError* error = nullptr;
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                      nullptr, nullptr, &status, &error)) {
        g_printerr("%s\n", error->message);
        g_error_free(error);
        return false;
    }
    return g_spawn_check_wait_status(status, nullptr);
}

TEST(InstalledTranslations, TheNoticeOfAnInstalledProgramIsInTheSessionsLanguage) {
    const TempDir prefix;
    ASSERT_TRUE(install(prefix.path()));
    const std::string summary = "Settings cannot be saved";
    const std::string body =
        "Tavloren cannot write its settings, so changes made now are lost when it quits. Make this folder writable:";
    const std::string translatedSummary = "Einstellungen können nicht gesichert werden";
    const std::string translatedBody = "Tavloren kann seine Einstellungen nicht schreiben, Änderungen gehen beim "
                                       "Beenden verloren. Machen Sie diesen Ordner beschreibbar:";
    // The body's translation in the program's own catalogue is its key, so the common catalogue gives it.
    const std::string locale = prefix.path() + "/share/tavloren/locale";
    ASSERT_TRUE(compileCatalogue(locale, "de", "tavloren", {{summary, translatedSummary}, {body, body}}));
    ASSERT_TRUE(compileCatalogue(locale, "de", "tavloren-common", {{summary, "falsch"}, {body, translatedBody}}));

    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    const std::string folder = std::filesystem::path(storedDocumentPath("globalPrefs")).parent_path().string();
    ASSERT_EQ(g_mkdir_with_parents(folder.c_str(), 0500), 0);
    ASSERT_EQ(g_chmod(folder.c_str(), 0500), 0);

    ProgramUnderTest app({}, {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, {}, prefix.path() + "/bin/tavloren");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !notifications.received().empty(); }, 30));
    const auto notice = notifications.received().front();
    EXPECT_EQ(notice.summary, translatedSummary);
    EXPECT_EQ(notice.body.rfind(translatedBody + "\n", 0), 0u) << notice.body;
    EXPECT_NE(notice.body.find(folder), std::string::npos) << notice.body;
    EXPECT_TRUE(app.terminate());
}

} // namespace
