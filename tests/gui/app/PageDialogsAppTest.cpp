// The real program under Xvfb with openbox and a loopback page that opens each kind of dialog a page can open
// (alert, confirm, a sign-in prompt, the file chooser, the print dialog). While one stands in front of the pad a
// click on the desktop leaves the pads in; when the pads go by their shortcut the dialog goes with them, comes
// back with them and still answers the keyboard. Input goes through XTest.
#include "gui/app/StoredWorkspaces.hpp"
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

#include <optional>
#include <string>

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

    // The program's viewable window that stands in front of another of its windows, in root coordinates.
    std::optional<ScreenRect> dialog() {
        XSync(display_, False);
        const Window root = DefaultRootWindow(display_);
        for (const Window window : longsProperty(display_, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
            const auto pid = longsProperty(display_, window, "_NET_WM_PID", XA_CARDINAL);
            if (pid.empty() || long(pid.front()) != long(app->pid())) continue;
            Window parent = 0;
            if (!XGetTransientForHint(display_, window, &parent) || parent == 0) continue;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
            return ScreenRect{x, y, attributes.width, attributes.height};
        }
        return std::nullopt;
    }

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

} // namespace
