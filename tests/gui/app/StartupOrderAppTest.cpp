// The real program under Xvfb with several stored workspaces on loopback pages: the server notes the order of
// the page requests, and the stored pads show whether an index pad was made.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/PadInfo.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace tav::test;

namespace {

TEST(StartupOrder, TheFocusedPageIsRequestedFirstAndEveryOtherPageFollowsWithoutAnIndexPad) {
    LoopbackServer web;
    std::vector<std::string> requested;
    std::vector<StoredWorkspace> workspaces;
    for (int i = 0; i < 5; ++i) {
        const std::string path = "/w" + std::to_string(i);
        web.serve(path, [&requested, path](const std::string&, const std::string&) {
            requested.push_back(path);
            return LoopbackServer::Response{.body = "<!DOCTYPE html><title>" + path + "</title><p>" + path};
        });
        workspaces.push_back({"WS_" + std::to_string(i), "PAD-" + std::to_string(i), web.url(path)});
    }
    writeWorkspaces(workspaces, "WS_3");

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return std::set(requested.begin(), requested.end()).size() == 5; }, 60))
        << requested.size() << " pages asked for";
    EXPECT_EQ(requested.front(), "/w3");
    for (const auto& pad : storedPads())
        EXPECT_NE(pad.value("domainID", ""), tav::kIndexPageID) << "the index page was never shown";
    EXPECT_EQ(storedFocusedWorkspace(), "WS_3");
}

} // namespace
