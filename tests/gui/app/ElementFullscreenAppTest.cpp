// The real program under Xvfb with a page from a loopback server: an element the page puts in full screen
// sends the pads away and focuses the index page's workspace; leaving full screen brings the page's
// workspace back, slid in.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "VIDEO_3";

// The first click puts the player in full screen; every change is reported to the server.
const std::string playerPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Video</title>
<style>html, body { margin: 0; height: 100%; background: #ffffff; }</style><script>
document.addEventListener("fullscreenchange", () => fetch("/changed?" + !!document.fullscreenElement));
document.addEventListener("click", () => document.getElementById("player").requestFullscreen(), {once: true});
fetch("/armed");
</script></head><body><div id="player" style="width:100%;height:100%;background:#202020"></div></body></html>)";

TEST(ElementFullscreenApp, FullScreenSendsThePadsAwayAndLeavingBringsTheWorkspaceBack) {
    LoopbackServer web;
    web.serve("/video", LoopbackServer::Response{.body = playerPage});
    web.serve("/armed", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/changed", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    writeWorkspaces({{workspaceID, "PAD-VIDEO-1", web.url("/video")}}, workspaceID);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return web.hits("/armed") > 0; }, 60)) << "the page loads";
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 30)) << "the workspace is slid in";
    runFor(1.0);

    XTestDriver input;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(1000, 400);
            input.click();
            return runUntil([&] { return web.hits("/changed") > 0; }, 2);
        },
        20))
        << "the player enters full screen";
    EXPECT_TRUE(runUntil([] { return storedMainState() == 1; }, 10)) << "the pads make way";
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == "_____indexPage"; }, 10));

    // The key goes where the window manager put the focus: wait until the full-screen window has it.
    ASSERT_TRUE(runUntil([&] { return input.focusIsIn(0, 0, 1280, 800); }, 20)) << "the player has the keyboard";
    input.key(XK_Escape);
    EXPECT_TRUE(runUntil([&] { return web.hits("/changed") > 1; }, 10)) << "Escape leaves full screen";
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == workspaceID; }, 10));
    EXPECT_TRUE(runUntil([] { return storedMainState() == 0; }, 10)) << "the workspace slides back in";
    EXPECT_TRUE(app.terminate());
}

} // namespace
