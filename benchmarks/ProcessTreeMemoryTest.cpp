// Measures small process trees this test forks, holding memory mapped in known ways, and checks the count
// against the sizes it mapped. Frame numbers are shown to root only: skipped otherwise.
#include "ProcessTreeMemory.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using tav::bench::ProcessTreeMemory;

namespace {

constexpr std::size_t MiB = 1024 * 1024;
constexpr std::size_t regionSize = 32 * MiB;

void* touchedRegion(int flags) {
    void* region = mmap(nullptr, regionSize, PROT_READ | PROT_WRITE, flags | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    // Distinct bytes per page, so no page can be merged with another.
    for (std::size_t offset = 0; offset < regionSize; offset += 4096)
        static_cast<unsigned char*>(region)[offset] = static_cast<unsigned char>(offset / 4096 + 1);
    return region;
}

// A process that inherits a shared mapping holds none of its pages until it touches them.
void readAll(const void* region) {
    unsigned sum = 0;
    for (std::size_t offset = 0; offset < regionSize; offset += 4096)
        sum += static_cast<const volatile unsigned char*>(region)[offset];
    if (sum == 0) _exit(1);
}

// A child that runs `prepare`, reports through a pipe, and waits to be killed.
template <typename Prepare> pid_t forkHolding(Prepare prepare) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        prepare();
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char done = 0;
    const bool reported = read(ready[0], &done, 1) == 1;
    close(ready[0]);
    if (!reported && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void end(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class ProcessTreeMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "physical frame numbers are shown to root only";
    }
};

} // namespace

TEST_F(ProcessTreeMemoryTest, CountsDescendantsAndPagesSharedInsideTheTreeOnce) {
    // The root maps a shared region; its child sees the same pages and adds a private region of its own.
    pid_t grandchild = -1;
    int grandchildPipe[2];
    ASSERT_EQ(pipe(grandchildPipe), 0);
    const pid_t root = forkHolding([&] {
        void* shared = touchedRegion(MAP_SHARED);
        if (!shared) _exit(1);
        const pid_t child = forkHolding([shared] {
            readAll(shared);
            if (!touchedRegion(MAP_PRIVATE)) _exit(1);
        });
        if (child < 0 || write(grandchildPipe[1], &child, sizeof child) != sizeof child) _exit(1);
    });
    ASSERT_GT(root, 0);
    ASSERT_EQ(read(grandchildPipe[0], &grandchild, sizeof grandchild), static_cast<ssize_t>(sizeof grandchild));
    close(grandchildPipe[0]);
    close(grandchildPipe[1]);

    const auto child = ProcessTreeMemory::of(grandchild);
    const auto tree = ProcessTreeMemory::of(root);
    end(grandchild);
    end(root);

    EXPECT_EQ(tree.processes, 2);
    EXPECT_EQ(tree.unreadable, 0);
    EXPECT_GE(child.resident, 2 * regionSize);
    // The tree holds all its child holds, and the shared region not a second time.
    EXPECT_GE(tree.resident, child.resident);
    EXPECT_LT(tree.resident, child.resident + regionSize / 2);
}

TEST_F(ProcessTreeMemoryTest, CountsPagesSharedWithProcessesOutsideTheTreeInFull) {
    // This process keeps the region too, so PSS gives the measured tree only half of it.
    void* region = touchedRegion(MAP_SHARED);
    ASSERT_NE(region, nullptr);
    const pid_t root = forkHolding([region] { readAll(region); });
    ASSERT_GT(root, 0);
    const auto tree = ProcessTreeMemory::of(root);
    end(root);
    munmap(region, regionSize);

    EXPECT_EQ(tree.processes, 1);
    EXPECT_GE(tree.resident, regionSize);
    EXPECT_LT(tree.pss + regionSize / 4, tree.resident);
}

TEST_F(ProcessTreeMemoryTest, FindsNothingForAProcessThatIsGone) {
    const pid_t root = forkHolding([] {});
    ASSERT_GT(root, 0);
    end(root);
    const auto tree = ProcessTreeMemory::of(root);
    EXPECT_EQ(tree.processes, 0);
    EXPECT_EQ(tree.resident, 0u);
}
