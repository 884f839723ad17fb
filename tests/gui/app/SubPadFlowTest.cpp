// The real program under Xvfb with pages from a loopback server: a page's new window becomes a stored sub pad
// at the frame the page asked for, sharing its opener's cookies and notifications; its close button and
// Ctrl+W close it; it comes back after a restart; "always open outside" sends the window to the browser;
// closing a private workspace removes its records and its website data.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <glib.h>
#include <gtest/gtest.h>

// After gtest, whose names the X headers' macros would take.
#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "CHAT_7";
// The test screen is 1280 × 800; the main pad sits at its right edge.
constexpr int screenHeight = 800;

// The opener sets a cookie, then opens the window on the first click in its page and says so.
std::string openerPage(const std::string& open) {
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Chat</title>
<style>html, body { margin: 0; height: 100%; background: #ffffff; }</style><script>
document.cookie = "session=opener-42; path=/";
document.addEventListener("click", () => { )" +
           open + R"( fetch("/clicked"); }, {once: true});
fetch("/armed");
</script></head><body><a id="link" href="/child" target="_blank">thread</a></body></html>)";
}

// The child reports the cookies it sees and raises a notification.
const std::string childPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title>
<style>html, body { margin: 0; height: 100%; background: #eeeeee; }</style><script>
fetch("/seen?" + encodeURIComponent(document.cookie)).then(async () => {
    await Notification.requestPermission();
    new Notification("From the thread", {body: "hello"});
});
</script></head><body>thread</body></html>)";

const std::string windowOpen = R"(window.open("/child", "thread", "left=100,top=100,width=420,height=150");)";
const std::string linkClick = R"(document.getElementById("link").click();)";
// One click answered with a loop of window.open, then word that the loop is done.
const std::string windowOpenLoop =
    R"(for (let i = 0; i < 20; ++i) window.open("/child", "thread" + i, "width=420,height=150"); fetch("/looped");)";

std::string dataHome() { return g_get_user_data_dir(); }
std::string configHome() { return g_get_user_config_dir(); }

// A browser of the test's own: the default https handler, which writes down every address it is given.
std::string installFakeBrowser() {
    const std::string record = dataHome() + "/browser-opened.txt";
    const std::string script = dataHome() + "/fake-browser.sh";
    std::filesystem::create_directories(dataHome() + "/applications");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::ofstream(dataHome() + "/applications/tav-fake-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=" << script
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::filesystem::create_directories(configHome());
    std::ofstream(configHome() + "/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=tav-fake-browser.desktop\n"
           "x-scheme-handler/http=tav-fake-browser.desktop\n";
    return record;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string dump() {
    std::string text;
    for (const auto& pad : storedPads())
        text += pad.dump() + "\n";
    return text;
}

// The root rectangles of the window with the X input focus and its ancestors, innermost first.
std::string focusChain() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "no display";
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window rootWindow = DefaultRootWindow(display);
    std::string chain;
    for (Window w = focus; w != 0 && w != PointerRoot && w != rootWindow;) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, w, &attributes)) break;
        int x = 0, y = 0;
        Window child = 0, root = 0, parent = 0, *children = nullptr;
        XTranslateCoordinates(display, w, rootWindow, 0, 0, &x, &y, &child);
        chain += (chain.empty() ? "" : " in ") + std::to_string(x) + "," + std::to_string(y) + " " +
                 std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
        unsigned count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        w = parent;
    }
    XCloseDisplay(display);
    return chain.empty() ? "no window" : chain;
}

std::vector<nlohmann::json> subPads() {
    std::vector<nlohmann::json> out;
    for (const auto& pad : storedPads())
        if (!pad.value("isMainPad", true)) out.push_back(pad);
    return out;
}

class SubPadFlow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(notifications.start());
        web.serve("/seen", [this](const std::string&, const std::string& query) {
            seenCookies = query;
            return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
        });
        for (const char* path : {"/armed", "/clicked", "/looped"})
            web.serve(path, LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
        web.serve("/child", LoopbackServer::Response{.body = childPage});
    }

    void writeWorkspace(const std::string& open, bool privateMode, bool alwaysOpenExternal) {
        web.serve("/opener", LoopbackServer::Response{.body = openerPage(open)});
        writeWorkspaces({{workspaceID, "PAD-CHAT-1", web.url("/opener")}}, workspaceID,
                        [&](tav::WorkspacePrefs& prefs) {
                            prefs.privateMode = privateMode;
                            prefs.alwaysOpenExternal = alwaysOpenExternal;
                        });
    }

    void launch() {
        app.emplace();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(runUntil([this] { return web.hits("/armed") > armedBefore; }, 60)) << "the opener loads";
        armedBefore = web.hits("/armed");
    }

    // A click in the opener's page, shown in the main pad at the screen's right edge once it has slid in. It is
    // sent again only after a long silence: the new window opens where a second click lands, and that click would
    // give the keyboard back to the main pad.
    void clickInOpener() {
        const auto pad = waitForMainPadOnScreen();
        ASSERT_TRUE(pad);
        ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30))
            << "the pad has slid in";
        const int clickedBefore = web.hits("/clicked"), childBefore = web.hits("/child");
        ASSERT_TRUE(runUntil(
            [&] {
                input.moveTo(1000, 400);
                input.click();
                return runUntil([&] { return web.hits("/clicked") > clickedBefore; }, 10);
            },
            40))
            << "the opener's page has the click";
        ASSERT_TRUE(runUntil([&] { return web.hits("/child") > childBefore; }, 30)) << "the new window's page loads";
    }

    std::optional<nlohmann::json> theSubPad() {
        auto pads = subPads();
        return pads.size() == 1 ? std::optional(pads[0]) : std::nullopt;
    }

    FakeNotificationServer notifications;
    LoopbackServer web;
    XTestDriver input;
    std::optional<ProgramUnderTest> app;
    std::string seenCookies;
    int armedBefore = 0;
};

TEST_F(SubPadFlow, WindowOpenGivesAStoredSubPadAtItsFrameWithTheOpenersCookiesAndNotifications) {
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_TRUE(runUntil([this] { return !seenCookies.empty(); }, 30));
    EXPECT_NE(seenCookies.find("opener-42"), std::string::npos) << seenCookies;

    // The engine reports the page's window geometry after its own adjustments; the pad takes what it reports
    // (stored with the store's delayed write) instead of the default placement.
    const auto defaultFrame = nlohmann::json::parse("[[128,80],[1024,640]]");
    ASSERT_TRUE(runUntil(
        [&] {
            auto pad = theSubPad();
            return pad && (*pad)["padFrame"] != defaultFrame &&
                   (*pad)["padFrame"] != nlohmann::json::parse("[[0,0],[0,0]]");
        },
        30))
        << "the sub pad is stored at the page's frame\n"
        << dump();
    const auto pad = *theSubPad();
    EXPECT_EQ(pad["workspaceID"], workspaceID);
    EXPECT_EQ(pad["padURL"], web.url("/child"));

    EXPECT_TRUE(runUntil(
        [this] {
            for (const auto& note : notifications.received())
                if (note.summary == "From the thread") return true;
            return false;
        },
        30))
        << "the child's notification reaches the desktop through its opener";

    const auto frame = pad["padFrame"];
    EXPECT_GE(frame[1][0].get<double>(), 300);
    EXPECT_GE(frame[1][1].get<double>(), 200);
    // The close button sits at the left end of the title bar (root y counts down from the top).
    const double top = screenHeight - (frame[0][1].get<double>() + frame[1][1].get<double>());
    input.moveTo(int(frame[0][0].get<double>()) + 15, int(top) + 14);
    input.click();
    EXPECT_TRUE(runUntil([] { return subPads().empty(); }, 30)) << "the close button closes the sub pad";
    EXPECT_EQ(storedPads().size(), 1u) << "the main pad stays; the index pad is made only when shown";
}

TEST_F(SubPadFlow, OneClickOpensOneWindowHoweverManyThePageAsksFor) {
    writeWorkspace(windowOpenLoop, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    // Each window.open waits for the program's answer, so the loop's end comes after every decision, and every
    // sub pad opened is stored at once.
    ASSERT_TRUE(runUntil([this] { return web.hits("/looped") == 1; }, 30)) << "the page ran its loop";
    EXPECT_EQ(subPads().size(), 1u) << dump();
}

TEST_F(SubPadFlow, ATargetBlankLinkInAPrivateWorkspaceSharesItsCookiesAndCtrlWClosesIt) {
    writeWorkspace(linkClick, true, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(runUntil([this] { return !seenCookies.empty(); }, 30));
    EXPECT_NE(seenCookies.find("opener-42"), std::string::npos) << seenCookies;
    ASSERT_TRUE(runUntil([this] { return theSubPad().has_value(); }, 10));

    // Without a requested frame the sub pad takes its default place: 80 % of a 1280-point screen, centred.
    ASSERT_TRUE(runUntil(
        [this] {
            auto pad = theSubPad();
            return pad && (*pad)["padFrame"] == nlohmann::json::parse("[[128,80],[1024,640]]");
        },
        10));
    // The new pad was presented and gets the keyboard (root y of the frame's top: 800 - 80 - 640).
    ASSERT_TRUE(runUntil([this] { return input.focusIsIn(128, 80, 1024, 640); }, 20))
        << "the sub pad has the keyboard; it is in " << focusChain();
    input.key(XK_w, {XK_Control_L});
    EXPECT_TRUE(runUntil([] { return subPads().empty(); }, 10)) << "Ctrl+W closes the sub pad\n" << dump();
    EXPECT_EQ(storedPads().size(), 1u) << "the main pad stays; the index pad is made only when shown";
}

TEST_F(SubPadFlow, AlwaysOpenOutsideSendsTheWindowToTheBrowserAndOpensNoPad) {
    const std::string opened = installFakeBrowser();
    writeWorkspace(windowOpen, false, true);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(1000, 400);
            input.click();
            return runUntil([&] { return !fileText(opened).empty(); }, 2);
        },
        20))
        << "the browser gets the address";
    EXPECT_EQ(fileText(opened), web.url("/child") + "\n");
    runFor(1.0);
    EXPECT_EQ(web.hits("/child"), 0);
    EXPECT_TRUE(subPads().empty());
}

TEST_F(SubPadFlow, ASubPadComesBackAfterARestartAndClosingItsWorkspaceRemovesItsRecordsAndData) {
    writeWorkspace(linkClick, true, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil(
        [this] { return theSubPad() && (*theSubPad())["padFrame"] == nlohmann::json::parse("[[128,80],[1024,640]]"); },
        10));
    ASSERT_TRUE(app->terminate());
    app.reset();
    // The opener no longer opens a window on a click.
    web.serve("/opener", LoopbackServer::Response{.body = openerPage("")});

    const int childBefore = web.hits("/child");
    launch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(runUntil([&] { return web.hits("/child") > childBefore; }, 30)) << "the sub pad loads its page again";
    ASSERT_TRUE(theSubPad());

    const std::filesystem::path data =
        std::filesystem::path(dataHome()) / "app.tavloren.Tavloren" / "webkitDataStore" / workspaceID;
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(data); }, 10)) << "the workspace keeps private data";

    // Ctrl+Shift+W in the main pad closes its whole workspace; the sub pad covers x 128 to 1152.
    const auto pad = waitForMainPadOnScreen();
    ASSERT_TRUE(pad);
    input.moveTo(1220, 400);
    input.click();
    ASSERT_TRUE(runUntil([&] { return input.focusIsIn(pad->x, pad->y, pad->width, pad->height); }, 30))
        << "the main pad has the keyboard";
    input.key(XK_w, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(runUntil([] { return storedPads().size() == 1 && subPads().empty(); }, 10))
        << "only the index page is left\n"
        << dump();
    EXPECT_TRUE(runUntil([&] { return !std::filesystem::exists(data); }, 10)) << "the private data is gone";
}

} // namespace
