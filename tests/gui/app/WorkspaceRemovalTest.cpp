// The real program under Xvfb with two workspaces of loopback pages: Ctrl+Shift+W in the focused one removes
// it, brings the workspace before it to the front, and leaves the pads answering a click outside and an edge
// rest as before.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace tav::test;

namespace {

std::string pageIn(const char* colour) {
    return std::string(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>html, body { margin: 0; height: 100%;
background: )") +
           colour + R"(; }</style></head><body></body></html>)";
}

// Green for the first workspace, blue for the second; a point well inside the pad at the right edge.
constexpr int padX = 1000, padY = 600;
bool greenAtPad() {
    const auto p = screenPixel(padX, padY);
    return p.g > 140 && p.r < 60 && p.b < 60;
}
bool blueAtPad() {
    const auto p = screenPixel(padX, padY);
    return p.b > 140 && p.r < 60 && p.g < 60;
}

bool storedPadExists(const std::string& padID) {
    for (const auto& pad : storedPads())
        if (pad.value("padID", "") == padID) return true;
    return false;
}

TEST(WorkspaceRemoval, CtrlShiftWRemovesTheFocusedWorkspaceAndShowsTheOneBeforeIt) {
    LoopbackServer web;
    web.serve("/first", LoopbackServer::Response{.body = pageIn("#00a000")});
    web.serve("/second", LoopbackServer::Response{.body = pageIn("#0000c8")});
    writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                    "SECOND_2");

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0 && storedFocusedWorkspace() == "SECOND_2"; }, 30));
    ASSERT_TRUE(runUntil(blueAtPad, 60)) << "the second workspace's page is drawn";
    runFor(1.0); // the show's pause is over

    XTestDriver input;
    input.moveTo(padX, padY);
    runFor(0.1);
    input.click(); // the pad takes the keyboard
    runFor(0.5);
    input.key(XK_w, {XK_Control_L, XK_Shift_L});

    ASSERT_TRUE(runUntil([] { return !storedPadExists("PAD-SECOND"); }, 10)) << "the workspace's pad is removed";
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == "FIRST_1"; }, 10));
    EXPECT_EQ(storedMainState(), 0) << "the workspace in front is slid in";
    EXPECT_TRUE(runUntil(greenAtPad, 20)) << "the first workspace's page is in front";
    EXPECT_TRUE(storedPadExists("PAD-FIRST"));
    runFor(1.0);

    // Out with a click elsewhere, and back in with a rest on the edge: the workspace in front answers both.
    input.moveTo(40, 400);
    runFor(0.1);
    input.click();
    ASSERT_TRUE(runUntil([] { return storedMainState() == 1; }, 10));
    runFor(0.5);
    input.moveTo(1279, 400);
    EXPECT_TRUE(runUntil([] { return storedMainState() == 0; }, 10));
    EXPECT_TRUE(runUntil(greenAtPad, 10));
    EXPECT_EQ(storedFocusedWorkspace(), "FIRST_1");
}

} // namespace
