// The real program under Xvfb with a workspace whose page asks for HTTP Basic sign-in as it loads, from a server
// whose connections go while the sign-in is up: the right password typed through XTest still loads the page,
// and a server that loses every connection ends in the page that tells why, asked once.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

using namespace tav::test;

namespace {

constexpr const char* kWorkspace = "127.0.0.1__W";

// Green, and it tells the server it ran.
constexpr const char* kSignedIn = R"(<!doctype html><html><head><title>In</title></head>
<body style="margin:0;height:100vh;background:#00aa00">signed in<script>fetch('/seen');</script></body></html>)";

// The background of the page that tells why a load failed; nothing else the test screen shows has this grey.
int whyPixels() {
    return countScreenPixels([](const Rgb& p) { return p.r == 244 && p.g == 244 && p.b == 244; });
}

class SignInLostConnection : public testing::Test {
  protected:
    void SetUp() override {
        web.serve("/signin", LoopbackServer::Response{.body = kSignedIn});
        web.serve("/seen", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
        web.requireBasicAuth("/signin", "ann", "s3cret");
        writeWorkspaces({{kWorkspace, "PAD-W", web.url("/signin")}}, kWorkspace);
    }

    // Starts the program and answers its sign-in with the keyboard, as the user does.
    void signIn() {
        app.emplace();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(waitForMainPadSlidIn());
        ASSERT_TRUE(runUntil(
            [] {
                const auto frames = shownDialogFrames();
                if (frames.size() != 1) return false;
                const DialogFrame& f = frames.front();
                return XTestDriver().focusIsIn(f.x, f.y, f.width, f.height);
            },
            60))
            << "the sign-in shows and has the keyboard";
        input.type("ann");
        input.key(XK_Tab);
        input.type("s3cret");
        input.key(XK_Return);
        ASSERT_TRUE(runUntil([] { return shownDialogs() == 0; }, 10)) << "the sign-in closes";
    }

    std::string screenshot(const std::string& name) {
        const std::string path = screenshotFolder() + "/" + name + ".png";
        return saveScreenshot(path) ? path : "";
    }

    LoopbackServer web;
    std::optional<ProgramUnderTest> app;
    XTestDriver input;
};

TEST_F(SignInLostConnection, TheRightPasswordLoadsThePageThoughTheRefusalsConnectionWent) {
    web.loseSignInConnections(1);
    ASSERT_NO_FATAL_FAILURE(signIn());

    EXPECT_TRUE(runUntil([&] { return web.hits("/seen") > 0; }, 30))
        << "the signed-in page loads; see " << screenshot("sign-in-lost-connection");
    EXPECT_EQ(web.offeredCredentials(), std::vector<std::string>{"ann:s3cret"});
    EXPECT_LT(whyPixels(), 1000) << "no page telling of a failure";
    EXPECT_EQ(shownDialogs(), 0) << "asked once";
}

TEST_F(SignInLostConnection, AServerThatLosesEveryConnectionEndsInThePageTellingWhy) {
    web.loseSignInConnections(1000);
    ASSERT_NO_FATAL_FAILURE(signIn());

    EXPECT_TRUE(runUntil([] { return whyPixels() > 20000; }, 30))
        << "the pad says why; see " << screenshot("sign-in-every-connection-lost");
    // Nothing more is asked of the server once the pad says why.
    const int tries = web.hits("/signin");
    runFor(1.5);
    EXPECT_EQ(web.hits("/signin"), tries);
    EXPECT_LE(tries, 2) << "the answered sign-in is tried once more, not again and again";
    EXPECT_EQ(shownDialogs(), 0) << "asked once";
}

} // namespace
