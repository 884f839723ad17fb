// The program's own object graph started in this process with a workspace on a loopback page: the engine
// view of its pad, public or private, carries the memory settings the program chose for this machine.
#include "app/Program.hpp"
#include "gui/app/StoredWorkspaces.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "web/engine/PadWebView.hpp"
#include "web/engine/WebViewSettings.hpp"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <filesystem>

using namespace tav;
using namespace tav::test;

namespace {

struct EngineSettings : testing::TestWithParam<bool> {};

TEST_P(EngineSettings, ThePadsViewCarriesTheProgramsChoices) {
    LoopbackServer web;
    web.serve("/page", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Mail</title><p>mail</p>"});
    writeWorkspaces({{"MAIL_1", "PAD-MAIL-1", web.url("/page")}}, "MAIL_1",
                    [](WorkspacePrefs& prefs) { prefs.privateMode = GetParam(); });
    Program program([] {});
    program.controller.start();
    ASSERT_TRUE(runUntil([&] { return web.hits("/page") == 1; }, 60));
    const auto pad = program.livePads.find("PAD-MAIL-1");
    ASSERT_TRUE(pad && pad->content());
    auto* view = dynamic_cast<PadWebView*>(pad->content());
    ASSERT_TRUE(view);
    WebKitSettings* settings = webkit_web_view_get_settings(view->engineView());

    // Without a GPU (the test machines) the pages paint without compositing; with one the engine's own default.
    if (!std::filesystem::exists("/dev/dri")) {
        EXPECT_FALSE(WebViewSettings::compositing());
    }
    EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings),
              WebViewSettings::compositing() ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                             : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    program.controller.terminate();
    program.sidebar.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Stores, EngineSettings, testing::Bool(),
                         [](const auto& info) { return info.param ? "privateWorkspace" : "sharedStore"; });

} // namespace
