// The program's own object graph started in this process with two workspaces on loopback pages: the engine
// view of its pads, public or private, carries the memory settings the program chose for this machine, and
// without a GPU a pad given the keyboard paints directly until a text field of its page has it, then composites,
// while one never shown still paints directly.
#include "app/Program.hpp"
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "web/engine/WebViewSettings.hpp"
#include "web/pad/PadWebView.hpp"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <filesystem>

using namespace tav;
using namespace tav::test;

namespace {

struct EngineSettings : testing::TestWithParam<bool> {};

WebKitWebView* engineViewOf(Program& program, const std::string& padID) {
    const auto pad = program.livePads.find(padID);
    auto* view = pad ? dynamic_cast<PadWebView*>(pad->content()) : nullptr;
    return view ? view->engineView() : nullptr;
}

WebKitHardwareAccelerationPolicy policyOf(WebKitWebView* view) {
    return webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(view));
}

TEST_P(EngineSettings, ThePadsViewCarriesTheProgramsChoices) {
    LoopbackServer web;
    web.serve("/page", LoopbackServer::Response{.body = R"(<!DOCTYPE html><title>Mail</title><style>
html, body { margin: 0; height: 100%; } textarea { position: fixed; left: 0; top: 0; width: 100%; height: 40%; }
</style><textarea></textarea><p style="position: fixed; bottom: 0">mail</p>)"});
    web.serve("/other", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Chat</title><p>chat</p>"});
    writeWorkspaces({{"MAIL_1", "PAD-MAIL-1", web.url("/page")}, {"CHAT_2", "PAD-CHAT-2", web.url("/other")}}, "MAIL_1",
                    [](WorkspacePrefs& prefs) { prefs.privateMode = GetParam(); });
    Program program([] {}, 0);
    program.startup.start();
    ASSERT_TRUE(runUntil([&] { return web.hits("/page") == 1 && web.hits("/other") == 1; }, 60));
    WebKitWebView* shown = engineViewOf(program, "PAD-MAIL-1");
    WebKitWebView* hidden = engineViewOf(program, "PAD-CHAT-2");
    ASSERT_TRUE(shown && hidden);

    // Without a GPU (the test machines) pages paint without compositing; with one the engine's own default.
    if (!std::filesystem::exists("/dev/dri")) {
        EXPECT_FALSE(WebViewSettings::compositing());
    }
    const auto painted = WebViewSettings::compositing() ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                        : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
    EXPECT_EQ(policyOf(hidden), painted) << "a page never shown keeps its footprint small";

    // The pad the user types in composites, so its frames are not copied on the main thread with the keys; a
    // pad only clicked or read keeps painting directly.
    const auto pad = waitForMainPadSlidIn();
    ASSERT_TRUE(pad);
    XTestDriver input;
    const int pageX = pad->x + 60 + (pad->width - 60) / 2;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(pageX, pad->y + pad->height * 3 / 4);
            input.click();
            return runUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(shown)); }, 2);
        },
        30))
        << "the pad's page has the keyboard";
    EXPECT_EQ(policyOf(shown), painted);
    // On a busy machine a click can come before the page has laid its field out: clicked again after a while.
    EXPECT_TRUE(runUntil(
        [&] {
            input.moveTo(pageX, pad->y + pad->height / 5);
            input.click();
            return runUntil([&] { return policyOf(shown) == WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS; }, 5);
        },
        60))
        << "the text field has the keyboard";
    EXPECT_EQ(policyOf(hidden), painted);
    program.startup.terminate();
    program.sidebar.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Stores, EngineSettings, testing::Bool(),
                         [](const auto& info) { return info.param ? "privateWorkspace" : "sharedStore"; });

} // namespace
