// The relaunch: the command line handed on is this process's own with the resolved program file first, and
// the real spawner starts its program only after the process that asked has ended, by argument vector.
#include "platform/Relauncher.hpp"
#include "platform/ProcessSpawner.hpp"
#include "support/MainLoop.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tav;

namespace {

class RecordingSpawner final : public ProcessSpawner {
  public:
    bool spawnAfterExit(const std::vector<std::string>& argv) override {
        last = argv;
        return true;
    }
    std::vector<std::string> last;
};

bool exists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS); }

bool waitFor(const std::string& path, double seconds) {
    for (int i = 0; i < seconds * 50; ++i) {
        if (exists(path)) return true;
        g_usleep(20000);
    }
    return exists(path);
}

TEST(Relauncher, HandsOnThisProcesssCommandLineWithTheResolvedProgram) {
    RecordingSpawner spawner;
    Relauncher relauncher(spawner);
    ASSERT_TRUE(relauncher.relaunch());
    ASSERT_FALSE(spawner.last.empty());
    EXPECT_EQ(spawner.last[0], Relauncher::programPath());
    EXPECT_TRUE(g_path_is_absolute(spawner.last[0].c_str()));
    EXPECT_EQ(spawner.last.size(), Relauncher::currentCommandLine().size());
}

TEST(AfterExitSpawner, StartsTheProgramOnlyAfterTheAskingProcessEnded) {
    test::TempDir dir;
    // Shell-looking text in the path must stay a plain file name.
    const std::string target = dir.file("new $(instance) `x`; started");
    pid_t asking = fork();
    ASSERT_GE(asking, 0);
    if (asking == 0) {
        AfterExitSpawner spawner;
        bool ok = spawner.spawnAfterExit({"/usr/bin/touch", target});
        g_usleep(600000);
        _exit(ok ? 0 : 1);
    }
    g_usleep(300000);
    EXPECT_FALSE(exists(target)) << "started while the asking process still ran";
    int status = 0;
    ASSERT_EQ(waitpid(asking, &status, 0), asking);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(waitFor(target, 5));
    EXPECT_FALSE(exists(dir.file("new ")));
}

TEST(AfterExitSpawner, RefusesAnEmptyCommand) {
    AfterExitSpawner spawner;
    EXPECT_FALSE(spawner.spawnAfterExit({}));
    EXPECT_FALSE(spawner.spawnAfterExit({""}));
}

} // namespace
