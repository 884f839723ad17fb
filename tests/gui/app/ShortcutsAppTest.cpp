// The real program under Xvfb with openbox: the global shortcut recorded through the shortcut window (opened
// from the status item's menu), workspace shortcuts, a combination another X client holds, and the usual
// page keys in a pad, all sent through XTest as a person's keyboard would.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <optional>

using namespace tav::test;
using nlohmann::json;

namespace {

constexpr const char* kWorkspace = "127.0.0.1__W";
const json kCtrlAltK = json::array({40, 0x900});

std::optional<json> globalPref(const char* key) {
    auto prefs = storedDocument("globalPrefs");
    if (!prefs || !prefs->is_object() || !prefs->contains(key)) return std::nullopt;
    return (*prefs)[key];
}

int mainState() {
    auto state = globalPref("mainState");
    return state && state->is_number_integer() ? state->get<int>() : -1;
}

std::string focusedWorkspace() {
    auto id = globalPref("currFocusedWorkspace");
    return id && id->is_string() ? id->get<std::string>() : "";
}

double storedZoom() {
    for (const auto& pad : storedPads())
        if (pad.value("workspaceID", "") == kWorkspace && pad.contains("zoom")) return pad["zoom"].get<double>();
    return -1;
}

// The X side the test needs beyond XTest: the active window's title and keys held down by hand.
class Desktop {
  public:
    Desktop() : display_(XOpenDisplay(nullptr)) {}
    ~Desktop() { XCloseDisplay(display_); }

    std::optional<Window> activeWindow() {
        const auto active = longsProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (active.empty()) return std::nullopt;
        return Window(active.front());
    }

    std::string activeTitle() {
        const auto window = activeWindow();
        if (!window || *window == 0) return {};
        return textProperty(display_, *window, "_NET_WM_NAME");
    }

    // Asks the window manager to make the window active again, as a task bar would.
    void activate(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XSync(display_, False);
    }

    void hold(KeySym keysym, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
        XSync(display_, False);
    }

    // Grabs a combination on the root window for every lock variant, as another program would.
    bool grab(KeySym keysym, unsigned modifiers) {
        static bool failed;
        failed = false;
        auto previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            failed = true;
            return 0;
        });
        const unsigned numLock = XkbKeysymToModifiers(display_, XK_Num_Lock);
        for (unsigned lock : {0u, unsigned(LockMask), numLock, LockMask | numLock})
            XGrabKey(display_, XKeysymToKeycode(display_, keysym), modifiers | lock, DefaultRootWindow(display_), False,
                     GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
        XSetErrorHandler(previous);
        return !failed;
    }

  private:
    Display* display_;
};

class ShortcutsApp : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tray.start());
        web.serve("/page", LoopbackServer::Response{.body = page});
        for (const char* path : {"/blurred", "/focused"})
            web.serve(path, LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});

        // One workspace besides the index page, with Ctrl+Alt+J as its shortcut; the index page in front.
        writeWorkspaces({{kWorkspace, "PAD-W-1", web.url("/page")}}, std::nullopt, [](tav::WorkspacePrefs& prefs) {
            prefs.shortcutCombo = {38, 0x900};
        });

        app.emplace();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(runUntil([this] { return !tray.registrations().empty(); }, 30)) << "the status item registers";
        ASSERT_TRUE(runUntil([this] { return web.hits("/page") > 0; }, 60)) << "the pad loads its page";
        ASSERT_TRUE(runUntil([] { return mainState() == 0; }, 30));
    }

    // Preferences... > Keyboard Shortcut in the status item's menu, by keyboard.
    void openShortcutWindow() {
        input.moveTo(600, 300);
        tray.callItem(tray.registrations().back(), "ContextMenu");
        ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the status item's menu shows";
        for (int i = 0; i < 3; ++i)
            input.key(XK_Down);
        input.key(XK_Right);
        ASSERT_TRUE(runUntil([] { return shownMenus() == 2; }, 30)) << "the preferences submenu shows";
        input.key(XK_Down);
        input.key(XK_Return);
        ASSERT_TRUE(runUntil([this] { return desktop.activeTitle() == "Keyboard Shortcut"; }, 30))
            << "the shortcut window is the active one; active: " << desktop.activeTitle();
    }

    // Return in the shortcut window; the shortcuts are taken again before the window fades out.
    void closeShortcutWindow() {
        input.key(XK_Return);
        ASSERT_TRUE(runUntil([] { return !windowShown("Keyboard Shortcut"); }, 30)) << "the shortcut window closes";
    }

    // Shows the workspace by its shortcut and waits until its page has the keyboard.
    void showWorkspaceByItsShortcut() {
        const int focuses = web.hits("/focused");
        pressCtrlAlt(XK_j);
        ASSERT_TRUE(runUntil([] { return focusedWorkspace() == kWorkspace; }, 30));
        ASSERT_TRUE(runUntil([&] { return web.hits("/focused") > focuses; }, 30)) << "the page gets the keyboard";
    }

    void pressCtrlAlt(KeySym key) { input.key(key, {XK_Control_L, XK_Alt_L}); }

    // Focus events of the page tell whether the find bar holds the focus.
    static constexpr const char* page = "<!doctype html><title>W</title><body>find me"
                                        "<script>addEventListener('blur', () => fetch('/blurred'));"
                                        "addEventListener('focus', () => fetch('/focused'));"
                                        "addEventListener('keydown', e => { if (e.key === 'x') print(); });</script>";

    FakeStatusNotifierWatcher tray;
    LoopbackServer web;
    std::optional<ProgramUnderTest> app;
    XTestDriver input;
    Desktop desktop;
};

TEST_F(ShortcutsApp, RecordedGlobalShortcutSlidesThePadsOutAndInOncePerPressWhateverTheLocks) {
    openShortcutWindow();
    ASSERT_FALSE(HasFatalFailure());
    pressCtrlAlt(XK_k);
    closeShortcutWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([] { return globalPref("shortcutCombo") == kCtrlAltK; }, 30));

    pressCtrlAlt(XK_k);
    ASSERT_TRUE(runUntil([] { return mainState() == 1; }, 10)) << "slid in: the shortcut slides out";
    runFor(0.5);
    pressCtrlAlt(XK_k);
    ASSERT_TRUE(runUntil([] { return mainState() == 0; }, 10)) << "and in again";
    runFor(0.5);

    // Held for a second the key repeats; the pads move once.
    desktop.hold(XK_Control_L, true);
    desktop.hold(XK_Alt_L, true);
    desktop.hold(XK_k, true);
    runFor(1.2);
    desktop.hold(XK_k, false);
    desktop.hold(XK_Alt_L, false);
    desktop.hold(XK_Control_L, false);
    runFor(0.5);
    EXPECT_EQ(mainState(), 1);

    for (KeySym lock : {XK_Num_Lock, XK_Caps_Lock}) {
        input.key(lock);
        const int before = mainState();
        pressCtrlAlt(XK_k);
        EXPECT_TRUE(runUntil([before] { return mainState() == 1 - before; }, 10)) << XKeysymToString(lock);
        input.key(lock);
        runFor(0.5);
    }
}

TEST_F(ShortcutsApp, WorkspaceShortcutShowsItsWorkspaceAndThenSlidesItOut) {
    pressCtrlAlt(XK_j);
    ASSERT_TRUE(runUntil([] { return focusedWorkspace() == kWorkspace; }, 10));
    EXPECT_EQ(mainState(), 0);
    runFor(0.5);
    pressCtrlAlt(XK_j);
    EXPECT_TRUE(runUntil([] { return mainState() == 1; }, 10));
}

TEST_F(ShortcutsApp, CombinationAnotherProgramHoldsIsRefusedAndTheEarlierOneKept) {
    openShortcutWindow();
    ASSERT_FALSE(HasFatalFailure());
    pressCtrlAlt(XK_k);
    closeShortcutWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([] { return globalPref("shortcutCombo") == kCtrlAltK; }, 30));

    ASSERT_TRUE(desktop.grab(XK_l, ControlMask | Mod1Mask));
    openShortcutWindow();
    ASSERT_FALSE(HasFatalFailure());
    pressCtrlAlt(XK_l);
    runFor(0.5);
    EXPECT_EQ(desktop.activeTitle(), "Keyboard Shortcut") << "the window stays open with its message";
    closeShortcutWindow();
    ASSERT_FALSE(HasFatalFailure());

    pressCtrlAlt(XK_k);
    EXPECT_TRUE(runUntil([] { return mainState() == 1; }, 30)) << "the kept shortcut still works";
    // Stored with the slide's state, so after whatever the window saved.
    EXPECT_EQ(globalPref("shortcutCombo"), kCtrlAltK);
}

TEST_F(ShortcutsApp, UsualPageKeysReloadZoomAndFindInThePad) {
    showWorkspaceByItsShortcut();
    ASSERT_FALSE(HasFatalFailure());

    const int loads = web.hits("/page");
    input.key(XK_r, {XK_Control_L});
    ASSERT_TRUE(runUntil([&] { return web.hits("/page") == loads + 1; }, 10)) << "Ctrl+R";
    runFor(0.5);
    input.key(XK_F5);
    ASSERT_TRUE(runUntil([&] { return web.hits("/page") == loads + 2; }, 10)) << "F5";
    runFor(0.5);
    input.key(XK_r, {XK_Control_L, XK_Shift_L});
    ASSERT_TRUE(runUntil([&] { return web.hits("/page") == loads + 3; }, 10)) << "Ctrl+Shift+R";
    runFor(0.5);

    input.key(XK_equal, {XK_Control_L});
    EXPECT_TRUE(runUntil([] { return std::abs(storedZoom() - 1.1) < 1e-9; }, 10)) << storedZoom();
    input.key(XK_minus, {XK_Control_L});
    runFor(0.3); // two presses in the same millisecond read as one press handed back by the page
    input.key(XK_minus, {XK_Control_L});
    EXPECT_TRUE(runUntil([] { return std::abs(storedZoom() - 0.9) < 1e-9; }, 10)) << storedZoom();
    input.key(XK_0, {XK_Control_L});
    EXPECT_TRUE(runUntil([] { return storedZoom() == 1.0; }, 10)) << storedZoom();

    const int blurs = web.hits("/blurred"), focuses = web.hits("/focused");
    input.key(XK_f, {XK_Control_L});
    EXPECT_TRUE(runUntil([&] { return web.hits("/blurred") > blurs; }, 10)) << "the find bar takes the focus";
    input.key(XK_Escape);
    EXPECT_TRUE(runUntil([&] { return web.hits("/focused") > focuses; }, 10)) << "Escape gives it back";
}

TEST_F(ShortcutsApp, PrintDialogKeepsThePadsInUntilItCloses) {
    showWorkspaceByItsShortcut();
    ASSERT_FALSE(HasFatalFailure());

    input.key(XK_p, {XK_Control_L});
    ASSERT_TRUE(runUntil([this] { return desktop.activeTitle() == "Print"; }, 15)) << desktop.activeTitle();
    const auto dialog = desktop.activeWindow();
    ASSERT_TRUE(dialog);
    // A click on the desktop, far from the pad and the dialog.
    input.moveTo(40, 400);
    input.click();
    runFor(1.0);
    EXPECT_EQ(mainState(), 0) << "no slide-out while printing";

    desktop.activate(*dialog);
    ASSERT_TRUE(runUntil([this] { return desktop.activeTitle() == "Print"; }, 10));
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([this] { return desktop.activeTitle() != "Print"; }, 10));
    runFor(0.6);
    input.moveTo(40, 400);
    input.click();
    EXPECT_TRUE(runUntil([] { return mainState() == 1; }, 10)) << "after the dialog the pads slide out again";
}

TEST_F(ShortcutsApp, PagesOwnPrintOpensThePrintDialog) {
    showWorkspaceByItsShortcut();
    ASSERT_FALSE(HasFatalFailure());
    input.key(XK_x);
    EXPECT_TRUE(runUntil([this] { return desktop.activeTitle() == "Print"; }, 60)) << desktop.activeTitle();
    input.key(XK_Escape);
}

} // namespace
