// The real program under Xvfb with pages from a loopback server: a page's new window becomes a stored sub pad
// at the frame the page asked for (on the work area, also under a top panel), sharing its opener's cookies and
// notifications; its close button and Ctrl+W close it, and so does its own page; it comes back after a restart
// but a pad stored to close itself does not; "always open outside" sends the window to the browser, also one
// opened empty; a desktop switch leaves slid-out sub pads out; closing a private workspace removes its records
// and its website data; a page load lays the main pad out again; turned into a workspace of its own, its page
// runs on with what was typed in it, and its notes and keys belong there, also once its opener's workspace is
// gone. A sub pad's page opens windows of its own, also from the oldest sub pad of a workspace at its bound, and
// the program stays up; such a window keeps its notes, page messages and keys once its opener is closed.
#include <algorithm>

#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/ShownWindows.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

// After gtest, whose names the X headers' macros would take.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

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
fetch("/armed?" + !!document.fullscreenEnabled);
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

// The child shows its note through a service worker registration, as chat clients do once a worker is registered.
const std::string workerChildPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title>
<script>
navigator.serviceWorker.register("/sw.js").then(() => navigator.serviceWorker.ready).then(async registration => {
    await Notification.requestPermission();
    await registration.showNotification("From the worker", {body: "hello"});
    fetch("/raised");
});
</script></head><body>thread</body></html>)";

// Or the worker shows it itself, in its own scope, on the page's word.
const std::string workerOwnChildPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title>
<script>
navigator.serviceWorker.register("/sw.js").then(() => navigator.serviceWorker.ready).then(async registration => {
    await Notification.requestPermission();
    registration.active.postMessage("From the worker");
});
</script></head><body>thread</body></html>)";

const std::string serviceWorker = R"(
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(clients.claim()));
self.addEventListener("message", event => event.waitUntil(
    self.registration.showNotification(event.data, {body: "hello"}).then(() => fetch("/raised"))));
)";

const std::string windowOpen = R"(window.open("/child", "thread", "left=100,top=100,width=600,height=450");)";

// A window whose page raises note n once the test says n, both as the engine's note and as a page message, and
// whose text field fills the page and reports where its caret is after every key.
const std::string talkingChildPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title>
<style>html, body { margin: 0; height: 100%; } textarea { width: 100%; height: 100%; }</style></head><body>
<textarea id="text">one two three</textarea><script>
const text = document.getElementById("text");
text.addEventListener("keyup", () => fetch("/caret?" + text.selectionStart));
let said = 0;
(async () => {
    await Notification.requestPermission();
    for (;;) {
        const asked = Number(await (await fetch("/say")).text());
        if (asked > said) {
            said = asked;
            new Notification("Note " + said, {body: "hello"});
            document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
                {name: "pushNotification", body: {id: String(said), title: "Message " + said}})}));
        }
        await new Promise(done => setTimeout(done, 200));
    }
})();
</script></body></html>)";

// A window whose text field fills the page and reports what it holds after every key, one report after the other:
// two fetches under way at once may reach the server in either order.
const std::string typingChildPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title>
<style>html, body { margin: 0; height: 100%; } textarea { width: 100%; height: 100%; }</style></head><body>
<textarea id="text"></textarea><script>
const text = document.getElementById("text");
let reported = Promise.resolve();
text.addEventListener("keyup", () => {
    const query = "/typed?" + encodeURIComponent(text.value);
    reported = reported.then(() => fetch(query)).catch(() => {});
});
</script></body></html>)";

// A panel along the top of the screen in the test's own process: the window manager takes its height out of
// the work area.
class TopPanel {
  public:
    explicit TopPanel(int height) : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
        gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DOCK);
        gtk_window_set_default_size(GTK_WINDOW(window_), 1280, height);
        gtk_widget_realize(window_);
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        const long strut[4] = {0, 0, height, 0}; // left, right, top, bottom
        XChangeProperty(display, GDK_WINDOW_XID(gtk_widget_get_window(window_)),
                        XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(strut), 4);
        gtk_widget_show(window_);
    }
    ~TopPanel() { gtk_widget_destroy(window_); }
    TopPanel(const TopPanel&) = delete;
    TopPanel& operator=(const TopPanel&) = delete;

    // The root window's work area, as the window manager publishes it.
    static int workAreaTop() {
        GdkRectangle area{};
        gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
        return area.y;
    }

  private:
    GtkWidget* window_;
};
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
        web.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = serviceWorker});
        for (const char* path : {"/armed", "/clicked", "/raised", "/looped"})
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
    void clickInOpener(const std::string& opened = "/child") {
        const auto pad = waitForMainPadOnScreen();
        ASSERT_TRUE(pad);
        ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30))
            << "the pad has slid in";
        const int clickedBefore = web.hits("/clicked"), childBefore = web.hits(opened);
        ASSERT_TRUE(runUntil(
            [&] {
                input.moveTo(1000, 400);
                input.click();
                return runUntil([&] { return web.hits("/clicked") > clickedBefore; }, 10);
            },
            40))
            << "the opener's page has the click";
        ASSERT_TRUE(runUntil([&] { return web.hits(opened) > childBefore; }, 30)) << "the new window's page loads";
    }

    std::optional<nlohmann::json> theSubPad() {
        auto pads = subPads();
        return pads.size() == 1 ? std::optional(pads[0]) : std::nullopt;
    }

    // The last query the page sent to the path. Shared with the server's handler, which the page may still call
    // while the program quits after the test's body.
    std::shared_ptr<std::string> lastQueryOf(const std::string& path) {
        auto last = std::make_shared<std::string>();
        web.serve(path, [last](const std::string&, const std::string& query) {
            *last = query;
            return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
        });
        return last;
    }

    // The title bar's third button turns the sub pad at root (100, 100) into the main pad of a workspace of its
    // own, shown at once: that workspace's id, or empty.
    // A click the title bar was not ready for on a loaded machine is sent again after a silence, from beside
    // the button so that the pad sees the pointer come onto it.
    std::string turnIntoItsOwnWorkspace(const std::string& padID) {
        std::string own;
        const auto turned = [&] {
            for (const auto& pad : storedPads())
                if (pad.value("padID", "") == padID && pad.value("isMainPad", false))
                    own = pad.value("workspaceID", "");
            return !own.empty() && own != workspaceID && storedFocusedWorkspace() == own;
        };
        runUntil(
            [&] {
                input.moveTo(100 + 62 + 15 + 1, 100 + 14);
                input.moveTo(100 + 62 + 15, 100 + 14);
                input.click();
                return runUntil(turned, 8);
            },
            30);
        return turned() ? own : std::string();
    }

    // A talking page tells the program where its keyboard is by a message of its own, which may arrive after the
    // caret's report the test has seen; the page's next note and page message come from its process after it. A
    // burst of the workspace's notes shows its latest, so either will do. False if neither came.
    bool programHeardThePage(int& say) {
        const std::string n = std::to_string(++say);
        return runUntil(
            [&] {
                const auto received = notifications.received();
                return std::any_of(received.begin(), received.end(), [&](const auto& note) {
                    return note.summary == "Note " + n || note.summary == "Message " + n;
                });
            },
            30);
    }

    // Written by the server's handlers, which still answer while the program quits: it outlives them.
    std::string seenCookies;
    FakeNotificationServer notifications;
    LoopbackServer web;
    XTestDriver input;
    std::optional<ProgramUnderTest> app;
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

    // The page's place and size, y counted up from the bottom of the 800-point screen (stored with the store's
    // delayed write).
    ASSERT_TRUE(runUntil(
        [&] {
            auto pad = theSubPad();
            return pad && (*pad)["padFrame"] == nlohmann::json::parse("[[100,250],[600,450]]");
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
    // The close button sits at the left end of the title bar (root y counts down from the top).
    const double top = screenHeight - (frame[0][1].get<double>() + frame[1][1].get<double>());
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, int(top), 600, 450); }, 10)) << "the window is there";
    input.moveTo(int(frame[0][0].get<double>()) + 15, int(top) + 14);
    input.click();
    EXPECT_TRUE(runUntil([] { return subPads().empty(); }, 30)) << "the close button closes the sub pad";
    EXPECT_EQ(storedPads().size(), 1u) << "the main pad stays; the index pad is made only when shown";
}

struct WorkerChild {
    const char* name;
    const std::string* page;
};

void PrintTo(const WorkerChild& c, std::ostream* os) { *os << c.name; }

struct SubPadWorkerNotes : SubPadFlow, testing::WithParamInterface<WorkerChild> {};

// The engine would post a worker's note itself; a sub pad's is the program's note of its opener's workspace.
TEST_P(SubPadWorkerNotes, ReachTheOpenersWorkspace) {
    web.serve("/child", LoopbackServer::Response{.body = *GetParam().page});
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the sub pad showed its note";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "no Notify arrived";
    runFor(1.0);
    const auto received = notifications.received();
    ASSERT_EQ(received.size(), 1u) << "the engine posted one of its own";
    EXPECT_EQ(received[0].summary, "From the worker");
    EXPECT_EQ(received[0].appName, "Tavloren");
    const auto entry = received[0].hint("desktop-entry");
    EXPECT_TRUE(entry && g_variant_get_string(entry.get(), nullptr) == std::string(TAV_APP_ID));
    EXPECT_TRUE(received[0].hint("image-data")) << "the workspace's icon";

    notifications.invokeAction(received[0].id, "default");
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == workspaceID; }, 30)) << "the opener's workspace";
}

INSTANTIATE_TEST_SUITE_P(Shown, SubPadWorkerNotes,
                         testing::Values(WorkerChild{"ThroughThePagesRegistration", &workerChildPage},
                                         WorkerChild{"ByTheWorkerItself", &workerOwnChildPage}),
                         [](const testing::TestParamInfo<WorkerChild>& info) { return info.param.name; });

// Turned into a workspace of its own, the page speaks for that workspace: its notes lead there, and they and its
// keys keep working once its opener's workspace is gone.
TEST_F(SubPadFlow, ASubPadTurnedIntoItsOwnWorkspaceSpeaksForItAlsoAfterItsOpenersWorkspaceIsDeleted) {
    // Shared with the server's handlers, which the page still calls while the program quits after this body.
    auto said = std::make_shared<int>(0);
    int& say = *said;
    web.serve("/say", [said](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = std::to_string(*said)};
    });
    const auto caretAt = lastQueryOf("/caret");
    const std::string& caret = *caretAt;
    web.serve("/child", LoopbackServer::Response{.body = talkingChildPage});
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([this] { return theSubPad().has_value(); }, 10));
    const std::string padID = (*theSubPad())["padID"];
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the window is there";

    const std::string own = turnIntoItsOwnWorkspace(padID);
    ASSERT_FALSE(own.empty()) << dump();
    const auto placed = waitForMainPadOnScreen();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    // The sidebar's first icon is the opener's workspace, the new one's right under it. A click is sent again
    // only after a silence, and the pointer leaves the icon so that its tooltip covers nothing.
    auto showOpenersWorkspace = [&] {
        return runUntil(
            [&] {
                input.moveTo(pad.x + 15, pad.y + 76 + 15);
                input.click();
                const bool shown = runUntil([] { return storedFocusedWorkspace() == workspaceID; }, 3);
                input.moveTo(pad.x + pad.width - 60, pad.y + pad.height / 2);
                return shown;
            },
            30);
    };
    auto lastNote = [&](const std::string& summary) -> std::optional<std::uint32_t> {
        std::optional<std::uint32_t> id;
        for (const auto& note : notifications.received())
            if (note.summary == summary) id = note.id;
        return id;
    };

    say = 1;
    std::optional<std::uint32_t> note;
    ASSERT_TRUE(runUntil([&] { return (note = lastNote("Note 1")).has_value(); }, 30)) << "the page's note";
    ASSERT_TRUE(showOpenersWorkspace());
    notifications.invokeAction(*note, "default");
    EXPECT_TRUE(runUntil([&] { return storedFocusedWorkspace() == own; }, 20)) << "the note leads to its own workspace";

    // The opener's workspace goes: Ctrl+Shift+W in its pad, once the click has given that pad the keyboard (the
    // new workspace's hidden pad had it at the same place).
    ASSERT_TRUE(showOpenersWorkspace());
    ASSERT_TRUE(runUntil(
        [&] {
            input.click();
            runUntil([&] { return input.focusIsIn(pad.x, pad.y, pad.width, pad.height); }, 3);
            input.key(XK_w, {XK_Control_L, XK_Shift_L});
            return runUntil([] { return storedPads().size() == 1; }, 3);
        },
        30))
        << "only the page's workspace is left\n"
        << dump();
    ASSERT_TRUE(runUntil([&] { return storedFocusedWorkspace() == own; }, 10));

    say = 2;
    EXPECT_TRUE(runUntil([&] { return lastNote("Note 2").has_value(); }, 30)) << "its notes still reach the desktop";

    // Ctrl+Left in its text field moves the caret by a word; the pad stays where it is.
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(pad.x + pad.width / 2, pad.y + pad.height / 2);
            input.click();
            input.key(XK_End);
            return runUntil([&] { return caret == "13"; }, 2);
        },
        30))
        << "the text field has the keyboard";
    ASSERT_TRUE(programHeardThePage(say)) << "the page's next message";
    input.key(XK_Left, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return caret == "8"; }, 10)) << caret;
    EXPECT_EQ(storedDocument("globalPrefs")->value("mainPosition", 0), 6) << "the pad stayed at the right";
}

// A page a window opened runs on in the workspace it is turned into: what the user typed stays, and its page is
// not loaded again.
TEST_F(SubPadFlow, ASubPadAPageOpenedKeepsItsRunningPageWhenTurnedIntoItsOwnWorkspace) {
    const auto typedText = lastQueryOf("/typed");
    const std::string& typed = *typedText;
    web.serve("/child", LoopbackServer::Response{.body = typingChildPage});
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([this] { return theSubPad().has_value(); }, 10));
    const std::string padID = (*theSubPad())["padID"];
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the window is there";

    // A click into the field until a key reaches it, then the text.
    auto giveFieldTheKeyboard = [&](int x, int y) {
        return runUntil(
            [&] {
                const int before = web.hits("/typed");
                input.moveTo(x, y);
                input.click();
                input.key(XK_End);
                return runUntil([&] { return web.hits("/typed") > before; }, 2);
            },
            30);
    };
    ASSERT_TRUE(giveFieldTheKeyboard(100 + 300, 100 + 250)) << "the text field has the keyboard";
    input.key(XK_h);
    input.key(XK_i);
    ASSERT_TRUE(runUntil([&] { return typed == "hi"; }, 10)) << typed;

    ASSERT_FALSE(turnIntoItsOwnWorkspace(padID).empty()) << dump();
    const auto pad = waitForMainPadOnScreen();
    ASSERT_TRUE(pad);
    ASSERT_TRUE(giveFieldTheKeyboard(pad->x + pad->width / 2, pad->y + pad->height / 2))
        << "the new workspace's pad shows the page";
    input.key(XK_x);
    EXPECT_TRUE(runUntil([&] { return typed == "hix"; }, 10)) << typed;
    EXPECT_EQ(web.hits("/child"), 1) << "the page was loaded once";
}

// A page's window keeps its notes, its page messages and its keys once the view that opened it is gone: here a
// sub pad restored at launch, a view of its own, whose page opens the window and which the user then closes.
TEST_F(SubPadFlow, AWindowSpeaksForItsPadAfterTheRestoredSubPadThatOpenedItIsClosed) {
    // Shared with the server's handlers, which the page still calls while the program quits after this body.
    auto said = std::make_shared<int>(0);
    int& say = *said;
    web.serve("/say", [said](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = std::to_string(*said)};
    });
    const auto caretAt = lastQueryOf("/caret");
    const std::string& caret = *caretAt;
    web.serve("/child", LoopbackServer::Response{.body = talkingChildPage});
    web.serve("/room",
              LoopbackServer::Response{
                  .body = openerPage(R"(window.open("/child", "thread", "left=300,top=250,width=600,height=450");)")});
    writeWorkspace("", false, false);
    // The room is stored as a sub pad at root (100, 100), 600 × 450, beside the main pad that opens nothing.
    {
        auto pads = tav::record_json::decodePadInfos(storedDocument("padInfos")->dump());
        ASSERT_TRUE(pads) << pads.error;
        tav::PadInfo room;
        room.padID = "PAD-ROOM-1";
        room.domainID = "127.0.0.1";
        room.workspaceID = workspaceID;
        room.isMainPad = false;
        room.padURL = web.url("/room");
        room.padOrigURL = room.padURL;
        room.padPosition = tav::PadPosition(6);
        room.padFrame = tav::Rect{100, screenHeight - 100 - 450, 600, 450};
        room.hideOnBlur = false;
        room.zoom = 1.0;
        room.offloaded = false;
        pads.value->insert_or_assign(room.padID, room);
        writeStoredDocument("padInfos", tav::record_json::encodePadInfos(*pads.value));
    }
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the restored sub pad is there";
    const int clickedBefore = web.hits("/clicked");
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(100 + 300, 100 + 250);
            input.click();
            return runUntil([&] { return web.hits("/clicked") > clickedBefore; }, 10);
        },
        40))
        << "the room's page has the click";
    ASSERT_TRUE(runUntil([&] { return web.hits("/child") > 0 && subPads().size() == 2; }, 30)) << dump();
    std::string windowID;
    for (const auto& pad : subPads())
        if (pad.value("padID", "") != "PAD-ROOM-1") windowID = pad.value("padID", "");
    ASSERT_TRUE(runUntil([&] { return windowShownAt(300, 250, 600, 450); }, 30)) << "the window is there";

    // The room's close button, at the left end of its title bar.
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(100 + 15, 100 + 14);
            input.click();
            return runUntil([] { return subPads().size() == 1; }, 3);
        },
        30))
        << dump();
    ASSERT_EQ(subPads()[0].value("padID", ""), windowID);

    auto noted = [&](const std::string& summary) {
        const auto received = notifications.received();
        return std::any_of(received.begin(), received.end(), [&](const auto& note) { return note.summary == summary; });
    };
    say = 1;
    EXPECT_TRUE(runUntil([&] { return noted("Note 1"); }, 30)) << "the engine's note reaches the desktop";
    EXPECT_TRUE(runUntil([&] { return noted("Message 1"); }, 30)) << "the page message reaches the desktop";

    // Ctrl+Left in its text field moves the caret by a word while the main pad is in; the pad stays where it is.
    ASSERT_TRUE(waitForMainPadSlidIn());
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(300 + 300, 250 + 225);
            input.click();
            input.key(XK_End);
            return runUntil([&] { return caret == "13"; }, 2);
        },
        30))
        << "the text field has the keyboard";
    ASSERT_TRUE(programHeardThePage(say)) << "the page's next message";
    input.key(XK_Left, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return caret == "8"; }, 10)) << caret;
    EXPECT_EQ(storedDocument("globalPrefs")->value("mainPosition", 0), 6) << "the pad stayed at the right";
}

// Dark letters in the title bar of the window at root (100, 100): 28 points high, right of its three buttons
// and clear of the rounded corner, on its light grey. A window mapped but not drawn yet is all black there, so
// letters count only once most of the bar shows its light grey.
int titleBarLetters() {
    const auto bar = screenArea(100 + 93, 100 + 4, 600 - 93 - 20, 20);
    const auto dark = std::count_if(bar.begin(), bar.end(), [](const Rgb& p) { return p.r + p.g + p.b < 240; });
    const auto light = std::count_if(bar.begin(), bar.end(), [](const Rgb& p) { return p.r + p.g + p.b > 600; });
    return 2 * light > static_cast<long>(bar.size()) ? static_cast<int>(dark) : 0;
}

// A page that names itself only once it has loaded, as many web applications do: its title shows in the bar
// as soon as the engine knows it.
TEST_F(SubPadFlow, ASubPadsTitleBarShowsThePageTitleAsSoonAsItIsKnown) {
    web.serve("/titled", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/child", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html, body { margin: 0; height: 100%; background: #eeeeee; }</style></head><body><script>
addEventListener("load", () => setTimeout(() => { document.title = "Thread"; fetch("/titled"); }, 300));
</script></body></html>)"});
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the window is there";
    ASSERT_TRUE(runUntil([&] { return web.hits("/titled") > 0; }, 30)) << "the page named itself";
    EXPECT_TRUE(runUntil([&] { return titleBarLetters() > 30; }, 10))
        << titleBarLetters() << " dark pixels in the title bar";
}

// The bar follows the page to the next page's title, as a chat's conversations each name theirs.
TEST_F(SubPadFlow, ASubPadsTitleBarFollowsItsPageToTheNextPagesTitle) {
    web.serve("/go", LoopbackServer::Response{.contentType = "text/plain", .body = "0"});
    web.serve("/child", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<title>Hello</title><style>html, body { margin: 0; height: 100%; background: #eeeeee; }</style></head><body><script>
setInterval(async () => { if (await (await fetch("/go")).text() === "1") location.href = "/second"; }, 200);
</script></body></html>)"});
    web.serve("/second", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<title>Weekly planning with everyone on the team</title>
<style>html, body { margin: 0; height: 100%; background: #eeeeee; }</style></head><body></body></html>)"});
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the window is there";
    int first = 0;
    ASSERT_TRUE(runUntil([&] { return (first = titleBarLetters()) > 30; }, 10)) << "the first title shows";

    web.serve("/go", LoopbackServer::Response{.contentType = "text/plain", .body = "1"});
    ASSERT_TRUE(runUntil([&] { return web.hits("/second") > 0; }, 30)) << "the page went on";
    EXPECT_TRUE(runUntil([&] { return titleBarLetters() > 4 * first; }, 10))
        << titleBarLetters() << " dark pixels in the title bar, " << first << " for the first title";
}

// A conversation's header along the top of the page: its buttons take their clicks up to the title bar.
TEST_F(SubPadFlow, TheTopRowsOfASubPadsPageTakeClicks) {
    for (const char* path : {"/pressed", "/ready"})
        web.serve(path, LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/child", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<title>Thread</title><style>html, body { margin: 0; height: 100%; background: #eeeeee; }
button { position: fixed; top: 0; left: 0; width: 100%; height: 20px; margin: 0; border: 0; }</style></head>
<body><button id="call">Call</button><script>
document.getElementById("call").addEventListener("click", () => fetch("/pressed"));
fetch("/ready");
</script></body></html>)"});
    writeWorkspace(windowOpen, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return windowShownAt(100, 100, 600, 450); }, 30)) << "the window is there";
    ASSERT_TRUE(runUntil([&] { return web.hits("/ready") > 0; }, 30)) << "the page is ready";

    // The page starts below the 28-point title bar; each click lands a few points into the header.
    for (const int y : {3, 17}) {
        const int before = web.hits("/pressed");
        EXPECT_TRUE(runUntil(
            [&] {
                input.moveTo(100 + 300, 100 + 28 + y);
                input.click();
                return runUntil([&] { return web.hits("/pressed") > before; }, 3);
            },
            15))
            << "a click " << y << " points into the page";
    }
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

// A reply field over a link, as in a chat: the field takes the keyboard, then the link is clicked.
const std::string replyAndLinkPage = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Chat</title>
<style>html, body { margin: 0; height: 100%; } input { display: block; box-sizing: border-box; width: 100%; height: 50%; }
a { display: block; height: 50%; background: #ffffff; }</style></head><body>
<input id="reply" oninput="fetch('/typed')"><a href="/child" target="_blank" onclick="fetch('/clicked')">thread</a>
</body></html>)html";

// The user's own click on a link that opens a new window, in a page that has had the keyboard. No web process
// ends: the fixture's program fails the case if one does.
TEST_F(SubPadFlow, AClickedTargetBlankLinkInAPageThatHadTheKeyboardOpensASubPad) {
    web.serve("/typed", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/opener", LoopbackServer::Response{.body = replyAndLinkPage});
    writeWorkspaces({{workspaceID, "PAD-CHAT-1", web.url("/opener")}}, workspaceID);
    app.emplace();
    ASSERT_TRUE(app->started());
    const auto pad = waitForMainPadOnScreen();
    ASSERT_TRUE(pad);
    ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30))
        << "the pad has slid in";
    const int middle = pad->x + 60 + (pad->width - 60) / 2;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(middle, pad->y + pad->height / 4);
            input.click();
            input.key(XK_a);
            return runUntil([&] { return web.hits("/typed") > 0; }, 10);
        },
        120))
        << "the reply field has the keyboard";
    input.moveTo(middle, pad->y + pad->height * 3 / 4);
    input.click();
    ASSERT_TRUE(runUntil([&] { return web.hits("/clicked") > 0; }, 30)) << "the link has the click";
    ASSERT_TRUE(runUntil([&] { return web.hits("/child") > 0; }, 30)) << "the new window's page loads";
    EXPECT_TRUE(runUntil([this] { return theSubPad().has_value(); }, 30)) << "it opens as a sub pad\n" << dump();
    EXPECT_TRUE(runUntil([this] { return web.hits("/seen") > 0; }, 30)) << "the new window's page runs";
    EXPECT_TRUE(app->terminate());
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

struct PopUpFrameCase {
    const char* name;
    // What the opener's page runs on the click.
    const char* open;
    // A panel of that height along the top; 0: none.
    int panelHeight;
    const char* storedFrame;
};

class PopUpFrames : public SubPadFlow, public testing::WithParamInterface<PopUpFrameCase> {};

// The 1280 x 800 screen: a frame asked for in the page's root coordinates is stored with y counted up from the
// bottom, kept on the work area; a window asked no size gets the default place below the panel.
TEST_P(PopUpFrames, ASubPadTakesThePlaceAndSizeThePageAskedForOnTheWorkArea) {
    std::optional<TopPanel> panel;
    if (GetParam().panelHeight) {
        panel.emplace(GetParam().panelHeight);
        ASSERT_TRUE(runUntil([&] { return TopPanel::workAreaTop() == GetParam().panelHeight; }, 10))
            << "the panel reserves its height";
    }
    writeWorkspace(GetParam().open, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    const auto expected = nlohmann::json::parse(GetParam().storedFrame);
    EXPECT_TRUE(runUntil(
        [&] {
            auto pad = theSubPad();
            return pad && (*pad)["padFrame"] == expected;
        },
        30))
        << dump();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PopUpFrames,
    testing::Values(PopUpFrameCase{"PlaceAndSize",
                                   R"(window.open("/child", "", "left=100,top=100,width=500,height=300");)", 0,
                                   "[[100,400],[500,300]]"},
                    PopUpFrameCase{"AboveTheWorkAreaComesDownBelowThePanel",
                                   R"(window.open("/child", "", "left=100,top=10,width=500,height=300");)", 30,
                                   "[[100,470],[500,300]]"},
                    PopUpFrameCase{"SizeWithoutPlaceIsCentredBelowThePanel",
                                   R"(window.open("/child", "", "width=400,height=300");)", 30,
                                   "[[440,235],[400,300]]"},
                    PopUpFrameCase{"LinkWithoutSizeTakesTheDefaultBelowThePanel",
                                   R"(document.getElementById("link").click();)", 30, "[[128,65],[1024,640]]"}),
    [](const testing::TestParamInfo<PopUpFrameCase>& info) { return std::string(info.param.name); });

// A sign-in window as services open one: with a size, it tells its server it is done and closes itself a moment
// later.
const std::string signInPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Sign in</title><script>
fetch("/signed-in").then(() => setTimeout(() => window.close(), 500));
</script></head><body>signing in</body></html>)";

TEST_F(SubPadFlow, ASignInWindowThatClosesItselfLeavesNoStoredPad) {
    web.serve("/signin", LoopbackServer::Response{.body = signInPage});
    web.serve("/signed-in", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    writeWorkspace(R"(window.open("/signin", "signin", "left=200,top=150,width=500,height=400");)", false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener("/signin");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return web.hits("/signed-in") > 0; }, 30)) << "the sign-in page runs";
    EXPECT_TRUE(runUntil([] { return subPads().empty(); }, 20)) << "its record goes with the window\n" << dump();
    EXPECT_EQ(storedPads().size(), 1u) << dump();
}

TEST_F(SubPadFlow, AWindowOpenedEmptyInAWorkspaceThatOpensOutsideReachesTheBrowserAndLeavesNoPad) {
    const std::string opened = installFakeBrowser();
    const std::string outside = web.url("/outside");
    writeWorkspace(R"(const w = window.open(""); setTimeout(() => { w.location = ")" + outside + R"("; }, 500);)",
                   false, true);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(runUntil(
        [&] {
            input.moveTo(1000, 400);
            input.click();
            return runUntil([&] { return fileText(opened).find(outside) != std::string::npos; }, 3);
        },
        30))
        << "the browser gets the address the page set; it got: " << fileText(opened);
    EXPECT_TRUE(runUntil([] { return subPads().empty(); }, 10)) << "nothing is left stored\n" << dump();
}

// A pad of the test workspace as the program stores it.
tav::PadInfo storedPad(const std::string& id, bool isMain, const std::string& url, tav::Rect frame = {}) {
    tav::PadInfo pad;
    pad.padID = id;
    pad.domainID = "127.0.0.1";
    pad.workspaceID = workspaceID;
    pad.isMainPad = isMain;
    pad.padURL = url;
    pad.padOrigURL = url;
    pad.padPosition = tav::PadPosition(6);
    pad.zoom = 1.0;
    pad.padFrame = frame;
    return pad;
}

TEST_F(SubPadFlow, ASubPadStoredToCloseItselfIsClosedAtLaunch) {
    writeWorkspace("", false, false);
    tav::PadInfoMap pads;
    for (const auto& pad :
         {storedPad("PAD-CHAT-1", true, web.url("/opener")), storedPad("PAD-CHAT-2", false, "tavloren:close")})
        pads.insert_or_assign(pad.padID, pad);
    writeStoredDocument("padInfos", tav::record_json::encodePadInfos(pads));
    launch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(runUntil([] { return subPads().empty(); }, 10)) << "the pad closed as it loaded\n" << dump();
    EXPECT_EQ(storedPads().size(), 1u) << dump();
}

// A conversation window that opens a call or an image: on a click it opens a window of its own and says whether
// it was given one.
const std::string subOpenerPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Thread</title>
<style>html, body { margin: 0; height: 100%; background: #eeeeee; }</style><script>
document.addEventListener("click", () => {
    const w = window.open("/call", "_blank");
    fetch("/opened?" + (w ? "window" : "null"));
}, {once: true});
fetch("/thread-armed?" + !!document.fullscreenEnabled);
</script></head><body>thread</body></html>)";

const std::string callPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Call</title><script>
fetch("/call-armed?" + !!document.fullscreenEnabled);
</script></head><body>call</body></html>)";

TEST_F(SubPadFlow, AWindowOpenedFromASubPadOpensAsASubPadOfTheWorkspaceAndTheProgramStaysUp) {
    // What each page said, by address; shared with the server, which may still answer after the test's body.
    auto said = std::make_shared<std::map<std::string, std::string>>();
    for (const char* path : {"/armed", "/thread-armed", "/opened", "/call-armed"})
        web.serve(path, [said](const std::string& path, const std::string& query) {
            (*said)[path] = query;
            return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
        });
    web.serve("/child", LoopbackServer::Response{.body = subOpenerPage});
    web.serve("/call", LoopbackServer::Response{.body = callPage});
    writeWorkspace(linkClick, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    // The sub pad's default frame: x 128 to 1152, root y 80 to 720; the main pad lies beyond x 740.
    ASSERT_TRUE(runUntil([&] { return windowShownAt(128, 80, 1024, 640) && said->count("/thread-armed"); }, 30))
        << "the sub pad shows its page";

    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(400, 400);
            input.click();
            return runUntil([&] { return said->count("/opened"); }, 10);
        },
        40))
        << "the sub pad's page has the click";
    EXPECT_EQ((*said)["/opened"], "window") << "the page is given its window";
    ASSERT_TRUE(runUntil([&] { return said->count("/call-armed"); }, 30)) << "the window's page loads";
    ASSERT_TRUE(app->running()) << "the program is still up";
    const auto pads = subPads();
    ASSERT_EQ(pads.size(), 2u) << "one record per window made\n" << dump();
    EXPECT_EQ(pads[1]["workspaceID"], workspaceID);
    EXPECT_EQ(pads[1]["padURL"], web.url("/call"));
    // Element full screen stays a main pad's alone.
    EXPECT_EQ((*said)["/armed"], "true");
    EXPECT_EQ((*said)["/thread-armed"], "false");
    EXPECT_EQ((*said)["/call-armed"], "false");
}

// The workspace holds the 20 sub pads it keeps; the oldest, alone at the screen's lower left, opens a window.
TEST_F(SubPadFlow, AWindowFromTheOldestSubPadOfAFullWorkspaceClosesTheNextOldestAndNeverItsOpener) {
    auto said = std::make_shared<std::map<std::string, std::string>>();
    for (const char* path : {"/thread-armed", "/opened", "/call-armed"})
        web.serve(path, [said](const std::string& path, const std::string& query) {
            (*said)[path] = query;
            return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
        });
    web.serve("/child", LoopbackServer::Response{.body = subOpenerPage});
    web.serve("/call", LoopbackServer::Response{.body = callPage});
    writeWorkspace("", false, false);
    tav::PadInfoMap pads;
    const auto add = [&](const tav::PadInfo& pad) { pads.insert_or_assign(pad.padID, pad); };
    add(storedPad("PAD-CHAT-1", true, web.url("/opener")));
    // Root x 20 to 568, y 380 to 780; the others above it to the right, with no page to run.
    add(storedPad("PAD-SUB-00", false, web.url("/child"), tav::Rect{20, 20, 548, 400}));
    for (int i = 1; i < 20; ++i)
        add(storedPad("PAD-SUB-" + std::string(i < 10 ? "0" : "") + std::to_string(i), false, "about:blank",
                      tav::Rect{600, 380, 548, 400}));
    writeStoredDocument("padInfos", tav::record_json::encodePadInfos(pads));
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return windowShownAt(20, 380, 548, 400) && said->count("/thread-armed"); }, 60))
        << "the oldest sub pad shows its page";
    ASSERT_EQ(subPads().size(), 20u) << dump();

    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(200, 600);
            input.click();
            return runUntil([&] { return said->count("/opened"); }, 10);
        },
        40))
        << "the oldest sub pad's page has the click";
    EXPECT_EQ((*said)["/opened"], "window") << "the page is given its window";
    ASSERT_TRUE(runUntil([&] { return said->count("/call-armed"); }, 30)) << "the window's page loads";
    ASSERT_TRUE(app->running()) << "the program is still up";
    std::vector<std::string> kept;
    for (const auto& pad : subPads())
        kept.push_back(pad["padID"]);
    ASSERT_EQ(kept.size(), 20u) << dump();
    EXPECT_EQ(kept.front(), "PAD-SUB-00") << "the opener stays";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "PAD-SUB-01"), 0) << "the next oldest went";
    EXPECT_EQ(subPads().back()["padURL"], web.url("/call"));
}

// As a pager asks the window manager; answers once it has switched.
bool switchDesktop() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    auto current = [&] {
        const auto desktop = longsProperty(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
        return desktop.size() == 1 ? long(desktop.front()) : -1L;
    };
    const long target = current() == 1 ? 2 : 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = target;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    const bool switched = runUntil([&] { return current() == target; }, 10);
    XCloseDisplay(display);
    return switched;
}

TEST_F(SubPadFlow, ASwitchToAnotherDesktopLeavesASlidOutSubPadOut) {
    writeWorkspace(linkClick, false, false);
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickInOpener();
    ASSERT_FALSE(HasFatalFailure());
    // The default frame: x 128 to 1152, root y 80 to 720.
    ASSERT_TRUE(runUntil([] { return windowShownAt(128, 80, 1024, 640); }, 20)) << "the sub pad shows";
    // A click beside both pads slides them out, and the sub pad goes with them.
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(40, 400);
            input.click();
            return runUntil([] { return storedMainState() == 1; }, 2);
        },
        20));
    ASSERT_TRUE(runUntil([] { return !windowShownAt(128, 80, 1024, 640); }, 10)) << "the sub pad went out";

    ASSERT_TRUE(switchDesktop()) << "the window manager switched";
    EXPECT_FALSE(runUntil([] { return windowShownAt(128, 80, 1024, 640); }, 3))
        << "the sub pad came back alone on the new desktop";
}

// The opener reloads itself once the server says so.
const std::string reloadingPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Chat</title><script>
fetch("/armed");
setInterval(() => fetch("/reload-now").then(r => r.text()).then(t => { if (t == "yes") location.reload(); }), 200);
</script></head><body>chat</body></html>)";

TEST_F(SubPadFlow, APageLoadLaysTheMainPadOutForTheWorkAreaOfNow) {
    // Shared with the server, which may still answer after the test's body is done.
    auto reloadNow = std::make_shared<bool>(false);
    web.serve("/reload-now", [reloadNow](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain",
                                        .body = std::exchange(*reloadNow, false) ? "yes" : "no"};
    });
    writeWorkspace("", false, false);
    web.serve("/opener", LoopbackServer::Response{.body = reloadingPage});
    launch();
    ASSERT_FALSE(HasFatalFailure());
    const auto pad = waitForMainPadOnScreen();
    ASSERT_TRUE(pad);
    ASSERT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y, pad->width, pad->height); }, 30));

    // The work area loses 30 points at the top: the pad, centred on it, belongs 15 points lower.
    TopPanel panel(30);
    ASSERT_TRUE(runUntil([] { return TopPanel::workAreaTop() == 30; }, 10)) << "the panel reserves its height";
    *reloadNow = true;
    ASSERT_TRUE(runUntil([&] { return web.hits("/armed") > armedBefore; }, 20)) << "the page loaded again";
    EXPECT_TRUE(runUntil([&] { return windowShownAt(pad->x, pad->y + 15, pad->width, pad->height); }, 10))
        << "the main pad is laid out again after the load";
}

} // namespace
