// The program's own object graph started in this process, with a page from a loopback server: offloading a
// workspace through the pads' seam ends its page's web process and leaves the placeholder; waking it loads the
// page in a new one. The web processes are this process's children, read from /proc.
#include "app/Program.hpp"
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/WebProcesses.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

using namespace tav;
using namespace tav::test;

namespace {

constexpr const char* workspaceID = "DOCS_9";
constexpr const char* padID = "PAD-DOCS-1";

// The live web content processes this process started.
std::set<int> webProcesses() { return webProcessesOf(getpid()); }

struct OffloadProcess : testing::TestWithParam<bool> {};

TEST_P(OffloadProcess, OffloadingEndsTheWorkspacesWebProcessAndWakingLoadsThePageAgain) {
    LoopbackServer web;
    web.serve("/page", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Docs</title><p>docs</p>"});
    writeWorkspaces({{workspaceID, padID, web.url("/page")}}, workspaceID,
                    [](WorkspacePrefs& prefs) { prefs.privateMode = GetParam(); });
    Program program([] {}, 0);
    program.startup.start();
    ASSERT_TRUE(runUntil([&] { return web.hits("/page") == 1; }, 60));
    ASSERT_TRUE(runUntil(
        [&] {
            const auto pad = program.livePads.find(padID);
            return pad && pad->content() && pad->content()->padTitle() == std::optional<std::string>("Docs");
        },
        60))
        << "the page is in its web process";
    // The engine may still be ending a process it started before the page's.
    ASSERT_TRUE(runUntil([] { return webProcesses().size() == 1; }, 30))
        << "only the workspace's; the index pad is made when first shown";
    const std::set<int> loaded = webProcesses();

    EXPECT_TRUE(program.workspaces.setWorkspaceOffloaded(workspaceID));
    EXPECT_TRUE(runUntil([&] { return webProcesses().size() == loaded.size() - 1; }, 60)) << "one web process ends";
    const std::set<int> offloaded = webProcesses();
    for (int pid : offloaded)
        EXPECT_TRUE(loaded.count(pid)) << "no process takes its place";
    const auto pad = program.livePads.find(padID);
    ASSERT_TRUE(pad && pad->content());
    EXPECT_TRUE(pad->content()->isPlaceholder());
    EXPECT_EQ(program.store.padInfos().at(padID).offloaded, std::optional<bool>(true));

    EXPECT_FALSE(program.workspaces.setWorkspaceOffloaded(workspaceID));
    EXPECT_TRUE(runUntil([&] { return web.hits("/page") == 2; }, 60)) << "the page loads again";
    EXPECT_TRUE(runUntil([&] { return webProcesses().size() == loaded.size(); }, 30)) << "in a web process again";
    EXPECT_FALSE(program.livePads.find(padID)->content()->isPlaceholder());
    program.startup.terminate();
    program.sidebar.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Stores, OffloadProcess, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "PrivateWorkspace" : "SharedStore");
                         });

} // namespace
