// The real program under Xvfb with openbox and a loopback page that opens each kind of dialog a page can open
// (alert, confirm, a sign-in prompt, the file chooser, the print dialog). While one stands in front of the pad a
// click on the desktop leaves the pads in; when the pads go by their shortcut the dialog goes with them, comes
// back with them and still answers the keyboard. A workspace not in front keeps its page's sign-in until it is
// shown, then shows it above its own pad. Input goes through XTest.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tav::test;

namespace {

constexpr const char* kWorkspace = "127.0.0.1__D";

// Each letter opens one dialog; a click anywhere on the page gives it the keyboard.
constexpr const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>D</title><style>
html, body { margin: 0; height: 100%; }</style></head><body><input type="file" id="file" style="display:none">
<script>
addEventListener('click', () => fetch('/ready'));
addEventListener('keydown', e => {
  if (e.key === 'a') alert('Hello');
  if (e.key === 'c') confirm('Sure?');
  if (e.key === 'u') location.href = '/signin';
  if (e.key === 'f') document.getElementById('file').click();
  if (e.key === 'p') print();
});
</script></body></html>)";

// The program's viewable windows, bottom to top, with whether each stands in front of another of its windows.
struct ProgramWindow {
    ScreenRect box;
    bool transient = false;
};
std::vector<ProgramWindow> programWindows(Display* display, pid_t program) {
    XSync(display, False);
    std::vector<ProgramWindow> windows;
    const Window root = DefaultRootWindow(display);
    for (const Window window : longsProperty(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        const auto pid = longsProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
        if (pid.empty() || long(pid.front()) != long(program)) continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
        Window parent = 0;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        windows.push_back({ScreenRect{x, y, attributes.width, attributes.height},
                           XGetTransientForHint(display, window, &parent) && parent != 0});
    }
    return windows;
}

std::optional<ScreenRect> shownDialog(Display* display, pid_t program) {
    for (const ProgramWindow& window : programWindows(display, program))
        if (window.transient) return window.box;
    return std::nullopt;
}

// Whether the program's topmost window at the point is a dialog.
bool dialogOnTopAt(Display* display, pid_t program, int x, int y) {
    const auto windows = programWindows(display, program);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const ScreenRect& box = it->box;
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) return it->transient;
    }
    return false;
}

// The whole screen, written under the build folder; its path.
std::string screenshot(const std::string& name) {
    const std::string path = screenshotFolder() + "/" + name + ".png";
    return saveScreenshot(path) ? path : "";
}

struct DialogCase {
    const char* name;
    KeySym key;
    // Printing holds every slide-out until its dialog closes, the shortcut's too.
    bool padsGoByShortcut = true;
};

class PageDialogsApp : public testing::TestWithParam<DialogCase> {
  protected:
    void SetUp() override {
        web.serve("/page", LoopbackServer::Response{.body = kPage});
        web.serve("/ready", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
        web.serve("/signin", LoopbackServer::Response{.body = "<title>In</title>signed in"});
        web.requireBasicAuth("/signin", "user", "secret");
        writeWorkspaces({{kWorkspace, "PAD-D", web.url("/page")}}, kWorkspace, [](tav::WorkspacePrefs& prefs) {
            prefs.shortcutCombo = {38, 0x900};
        });
        app.emplace();
        ASSERT_TRUE(app->started());
        const auto placed = waitForMainPadSlidIn();
        ASSERT_TRUE(placed);
        pad = *placed;
        ASSERT_TRUE(runUntil([this] { return web.hits("/page") > 0; }, 60));
    }

    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    std::optional<ScreenRect> dialog() { return shownDialog(display_, app->pid()); }

    void openDialog(KeySym key) {
        ASSERT_TRUE(runUntil(
            [&] {
                const int clicks = web.hits("/ready");
                input.moveTo(pad.x + pad.width - 80, pad.y + pad.height / 2);
                input.click();
                return runUntil([&] { return web.hits("/ready") > clicks; }, 3) &&
                       input.focusIsIn(pad.x, pad.y, pad.width, pad.height);
            },
            30))
            << "the page has the keyboard";
        input.key(key);
        ASSERT_TRUE(runUntil([&] { return dialog().has_value(); }, 30)) << "the dialog shows";
    }

    // On the desktop, away from the pad on the right and from the dialog.
    void clickTheDesktop() {
        const auto shown = dialog();
        const int y = shown && shown->y < 400 && shown->y + shown->height > 400 ? shown->y + shown->height + 20 : 400;
        input.moveTo(20, y);
        input.click();
    }

    LoopbackServer web;
    std::optional<ProgramUnderTest> app;
    XTestDriver input;
    ScreenRect pad;

  private:
    Display* display_ = XOpenDisplay(nullptr);
};

TEST_P(PageDialogsApp, DialogHoldsTheOutsideClickAndGoesAndComesBackWithThePads) {
    openDialog(GetParam().key);
    ASSERT_FALSE(HasFatalFailure());

    clickTheDesktop();
    runFor(1.0);
    EXPECT_EQ(storedMainState(), 0) << "a click outside leaves the pads in while the dialog is up";

    // The print dialog holds the shortcut's slide-out too; closing it is the shortcuts test's.
    if (!GetParam().padsGoByShortcut) return;
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([] { return storedMainState() == 1; }, 10));
    EXPECT_TRUE(runUntil([&] { return !dialog(); }, 10)) << "the dialog goes with the pads";
    runFor(0.5);
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 10));
    EXPECT_TRUE(runUntil([&] { return dialog().has_value(); }, 10)) << "and comes back with them";

    // It has the keyboard: Escape answers it.
    std::optional<ScreenRect> shown;
    ASSERT_TRUE(runUntil(
        [&] { return (shown = dialog()) && input.focusIsIn(shown->x, shown->y, shown->width, shown->height); }, 10))
        << "the dialog has the keyboard";
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return !dialog(); }, 10)) << "Escape closes it";

    runFor(0.6);
    clickTheDesktop();
    EXPECT_TRUE(runUntil([] { return storedMainState() == 1; }, 10)) << "without it a click outside slides out";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PageDialogsApp,
                         testing::Values(DialogCase{"Alert", XK_a}, DialogCase{"Confirm", XK_c},
                                         DialogCase{"SignIn", XK_u}, DialogCase{"FileChooser", XK_f},
                                         DialogCase{"Print", XK_p, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two workspaces, the first in front; the second's page asks for a sign-in as it loads at the start.
TEST(PageDialogsOfWorkspaces, ASignInWaitsForItsWorkspaceAndShowsAboveItsPad) {
    LoopbackServer web;
    web.serve("/front", LoopbackServer::Response{.body = "<title>Front</title>front"});
    web.serve("/signin", LoopbackServer::Response{.body = "<title>In</title>signed in"});
    web.requireBasicAuth("/signin", "ann", "s3cret");
    constexpr const char* kFront = "127.0.0.1__F";
    constexpr const char* kAsking = "127.0.0.1__S";
    // Ctrl+Alt+J shows the first, Ctrl+Alt+K the second.
    writeWorkspaces({{kFront, "PAD-F", web.url("/front")}, {kAsking, "PAD-S", web.url("/signin")}}, kFront,
                    [&](tav::WorkspacePrefs& prefs) {
                        prefs.shortcutCombo = {prefs.id == kFront ? 38 : 40, 0x900};
                    });
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(display);
    auto dialog = [&] { return shownDialog(display.get(), app.pid()); };
    XTestDriver input;
    ASSERT_TRUE(waitForMainPadSlidIn());
    ASSERT_TRUE(runUntil([&] { return web.authRequests() > 0; }, 60)) << "the second workspace's page asks";

    // Out and in again: its question stays with its own pad, out of sight.
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([] { return storedMainState() == 1; }, 10));
    runFor(0.5);
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 10));
    ASSERT_TRUE(waitForMainPadOnScreen());
    EXPECT_FALSE(dialog()) << "the sign-in does not stand over the workspace in front; see "
                           << screenshot("page-dialog-over-another-workspace");

    input.key(XK_k, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([&] { return storedFocusedWorkspace() == kAsking; }, 10));
    const auto pad = waitForMainPadSlidIn();
    ASSERT_TRUE(pad);
    std::optional<ScreenRect> shown;
    ASSERT_TRUE(runUntil([&] { return (shown = dialog()).has_value(); }, 10)) << "it shows with its workspace";
    // Wholly over its pad, once the pad has its size.
    const auto overThePad = [&] {
        return (shown = dialog()) && shown->x >= pad->x && shown->x + shown->width <= pad->x + pad->width &&
               shown->y >= pad->y && shown->y + shown->height <= pad->y + pad->height;
    };
    const bool over = runUntil(overThePad, 10);
    ASSERT_TRUE(shown) << "it stays up";
    const bool onTop =
        dialogOnTopAt(display.get(), app.pid(), shown->x + shown->width / 2, shown->y + shown->height / 2);
    ASSERT_TRUE(runUntil(
        [&] { return (shown = dialog()) && input.focusIsIn(shown->x, shown->y, shown->width, shown->height); }, 10))
        << "it has the keyboard";
    const std::string screen = screenshot("page-dialog-of-its-workspace");
    EXPECT_TRUE(over) << "over its pad at " << pad->x << "," << pad->y << " " << pad->width << "x" << pad->height
                      << ", not at " << shown->x << "," << shown->y << " " << shown->width << "x" << shown->height
                      << "; see " << screen;
    EXPECT_TRUE(onTop) << "in front of it; see " << screen;

    // The first workspace back in front: the question goes with its pad, and comes back with it.
    input.key(XK_j, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([&] { return storedFocusedWorkspace() == kFront; }, 10));
    EXPECT_TRUE(runUntil([&] { return !dialog(); }, 10)) << "it leaves with its pad";
    input.key(XK_k, {XK_Control_L, XK_Alt_L});
    ASSERT_TRUE(runUntil([&] { return storedFocusedWorkspace() == kAsking; }, 10));
    ASSERT_TRUE(
        runUntil([&] { return overThePad() && input.focusIsIn(shown->x, shown->y, shown->width, shown->height); }, 10))
        << "it comes back over its pad, with the keyboard";
    input.type("ann");
    input.key(XK_Tab);
    input.type("s3cret");
    input.key(XK_Return);
    EXPECT_TRUE(runUntil([&] { return !web.offeredCredentials().empty(); }, 20));
    EXPECT_EQ(web.offeredCredentials(), std::vector<std::string>{"ann:s3cret"});
}

} // namespace
