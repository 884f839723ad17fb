// A writer killed mid-write must leave a document that reads, old or new. The writer is this test binary
// started again (fork + exec, so no state of the parent's threads is inherited) in a loop of saves.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tav;

namespace {

// Carries the directory to the child, and its absence tells an ordinary run of the whole suite to
// skip the writer.
constexpr const char* kWriterDirEnv = "TAV_TEST_CRASH_WRITER_DIR";

// Runs only inside the child started below.
TEST(CrashSafeWriteChild, WritesUntilKilled) {
    const char* dir = std::getenv(kWriterDirEnv);
    if (!dir) GTEST_SKIP() << "started by CrashSafeWrite only";
    FileUserDefaults defaults(dir);
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    StoredDocuments documents(defaults, scheduler);
    GlobalPrefsStore prefs(documents);
    DataStore store(documents, recipes, scheduler, fetcher);
    // No end condition: only the kill stops this loop, and the parent relies on that when it
    // checks how the child ended.
    for (long n = 0;; ++n) {
        PadInfo p;
        p.padID = "p" + std::to_string(n);
        p.domainID = "d.example";
        // The pads share 50 workspaces, so pads 0 and 50 both land in w0, while the long titles
        // make the document grow quickly.
        p.workspaceID = "w" + std::to_string(n % 50);
        p.padTitle = std::string(200, 'x');
        store.addPad(p);
        store.setPadURL(p.padID, "https://example/" + std::to_string(n));
    }
}

TEST(CrashSafeWrite, KilledWriterLeavesAReadableDocument) {
    for (int round = 0; round < 4; ++round) {
        test::TempDir dir;
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Set after the fork, so the parent's own environment stays without it.
            setenv(kWriterDirEnv, dir.path().c_str(), 1);
            execl("/proc/self/exe", "writer", "--gtest_filter=CrashSafeWriteChild.WritesUntilKilled", nullptr);
            // Reached only if the exec failed. _exit skips the exit handlers and buffers copied
            // from the parent.
            _exit(127);
        }
        FileUserDefaults defaults(dir.path());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A kill before the first save would leave nothing to read. The deadline keeps a child
        // that never writes from hanging the test.
        while (!defaults.data("padInfos") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The rounds wait 50, 90, 130 and 170 ms, so the kills fall at different points of the
        // saving.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 40 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped, nothing writes to the document while it is read below.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        const auto bytes = defaults.data("padInfos");
        ASSERT_TRUE(bytes) << "round " << round;
        const auto pads = record_json::decodePadInfos(*bytes);
        ASSERT_TRUE(pads) << "round " << round << ": " << pads.error;
        EXPECT_GT(pads.value->size(), 0u);
    }
}

} // namespace
