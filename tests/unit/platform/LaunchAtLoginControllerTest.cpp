// The autostart entry in a temporary folder: written so that the desktop starts exactly our program whatever
// its path holds, one entry however often it is turned on, left alone when it starts another program, and
// watched for changes made by others.
#include "platform/LaunchAtLoginController.hpp"
#include "support/MainLoop.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

using tav::LaunchAtLoginController;
using namespace tav::test;

namespace {

class ProgramPaths : public testing::TestWithParam<std::string> {};

// The path is wrapped twice, by the quoting of the Exec line and by the escaping of key file
// strings. GKeyFile undoes the outer layer and execProgram the inner one, so an error in either
// changes the result.
TEST_P(ProgramPaths, SurviveTheEntrysQuotingUnchanged) {
    TempDir dir;
    LaunchAtLoginController controller(dir.path(), GetParam());
    controller.setLaunchAtLogin(true);
    EXPECT_TRUE(controller.launchAtLogin());
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(file, controller.filePath().c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(LaunchAtLoginController::execProgram(exec), GetParam());
    g_free(exec);
    g_key_file_free(file);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramPaths,
                         testing::Values("/usr/bin/tavloren", "/home/a b/Apps/tavloren", "/opt/x\"y/$HOME/`id`/tav",
                                         "/opt/back\\slash/t", "/opt/100%/tav"));

TEST(LaunchAtLogin, FileNameIsTheApplicationsId) {
    TempDir dir;
    LaunchAtLoginController controller(dir.path(), "/usr/bin/tavloren");
    EXPECT_EQ(controller.filePath(), dir.path() + "/app.tavloren.Tavloren.desktop");
}

TEST(LaunchAtLogin, OnTwiceKeepsOneEntryAndOffWithoutOneChangesNothing) {
    TempDir dir;
    // This folder does not exist yet: turning the entry off must not create it, and turning it on
    // must.
    LaunchAtLoginController controller(dir.path() + "/autostart", "/usr/bin/tavloren");
    controller.setLaunchAtLogin(false);
    EXPECT_FALSE(g_file_test((dir.path() + "/autostart").c_str(), G_FILE_TEST_EXISTS));
    controller.setLaunchAtLogin(true);
    std::string first = readFile(controller.filePath());
    // Compared by content, so a second call may neither append to the entry nor alter it.
    controller.setLaunchAtLogin(true);
    EXPECT_EQ(readFile(controller.filePath()), first);
    controller.setLaunchAtLogin(false);
    EXPECT_FALSE(controller.launchAtLogin());
    EXPECT_FALSE(g_file_test(controller.filePath().c_str(), G_FILE_TEST_EXISTS));
}

TEST(LaunchAtLogin, AHiddenEntryOrAnotherProgramDoesNotCount) {
    TempDir dir;
    LaunchAtLoginController controller(dir.path(), "/usr/bin/tavloren");
    // By the desktop entry rules, Hidden=true means the entry counts as deleted, even though its
    // Exec line names our program.
    writeFile(controller.filePath(), "[Desktop Entry]\nType=Application\nExec=/usr/bin/tavloren\nHidden=true\n");
    EXPECT_FALSE(controller.launchAtLogin());
    writeFile(controller.filePath(), "[Desktop Entry]\nType=Application\nExec=/usr/bin/other --x\n");
    EXPECT_FALSE(controller.launchAtLogin());
    // The argument --x plays no part: only the program of the Exec line is compared.
    EXPECT_TRUE(controller.willLaunchAtLogin("/usr/bin/other"));
    // The file bears our name but starts something else, so turning our entry off must leave it on
    // disk.
    controller.setLaunchAtLogin(false);
    EXPECT_TRUE(g_file_test(controller.filePath().c_str(), G_FILE_TEST_EXISTS));
}

TEST(LaunchAtLogin, ARemovalByAnotherToolIsReported) {
    TempDir dir;
    LaunchAtLoginController controller(dir.path(), "/usr/bin/tavloren");
    controller.setLaunchAtLogin(true);
    int changes = 0;
    // Set after the entry is written, so that there is a file whose removal can be noticed.
    controller.watch([&] { ++changes; });
    // Removed directly and not through the controller, as another program would do it.
    ASSERT_EQ(g_remove(controller.filePath().c_str()), 0);
    // The notice arrives through the main loop, which has to run for it, here for up to 5 s. One
    // removal may be reported more than once, hence more than 0 and not exactly 1.
    EXPECT_TRUE(runUntil([&] { return changes > 0; }, 5));
    EXPECT_FALSE(controller.launchAtLogin());
}

} // namespace
