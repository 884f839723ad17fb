// The real program under Xvfb and openbox as the desktop around it changes: a switch to another desktop, the
// screen resized through RandR, a wake told by a login manager on the test's bus (standing in for the system
// bus) and a dark colour scheme announced by a desktop portal written here.
#include "gui/app/StoredWorkspaces.hpp"
#include "recipes/RecipeStore.hpp"
#include "support/BusPeer.hpp"
#include "support/FakeColourSchemePortal.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// After GoogleTest: Xlib's macros (None, Bool) break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <optional>

using namespace tav;
using namespace tav::test;

namespace {

std::string sessionBusAddress() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    std::string result = address ? address : "";
    g_free(address);
    return result;
}

bool isDesktop(const Rgb& p) { return p.r < 30 && p.g < 30 && p.b < 30; }

// The first launch slides the index pad in; answers the pad's place once it is drawn there.
std::optional<ScreenRect> waitForDrawnPad() {
    const auto pad = waitForMainPadOnScreen();
    if (!pad) return std::nullopt;
    const int x = pad->x + 12, y = pad->y + pad->height / 2;
    if (!runUntil([&] { return !isDesktop(screenPixel(x, y)); }, 20)) return std::nullopt;
    return pad;
}

// A bare spot of the pad's background: its side strip, halfway down.
Rgb stripPixel(const ScreenRect& pad) { return screenPixel(pad.x + 12, pad.y + pad.height / 2); }

class DesktopRoot {
  public:
    DesktopRoot() : display_(XOpenDisplay(nullptr)), root_(DefaultRootWindow(display_)) {}
    ~DesktopRoot() { XCloseDisplay(display_); }

    // As a pager asks the window manager.
    void switchToDesktop(long desktop) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = root_;
        event.xclient.message_type = XInternAtom(display_, "_NET_CURRENT_DESKTOP", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = desktop;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display_);
    }

    std::optional<long> currentDesktop() {
        const auto desktop = longsProperty(display_, root_, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
        if (desktop.size() != 1) return std::nullopt;
        return long(desktop.front());
    }

    // The one output shows a new mode of that size, as a monitor swapped for a smaller one would.
    bool resizeScreen(int width, int height) {
        XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
        if (!resources || resources->noutput < 1 || resources->ncrtc < 1) return false;
        RROutput output = resources->outputs[0];
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        XRRModeInfo mode{};
        mode.width = unsigned(width);
        mode.height = unsigned(height);
        mode.name = name.data();
        mode.nameLength = unsigned(name.size());
        mode.dotClock = 60ul * unsigned(width) * unsigned(height);
        mode.hTotal = unsigned(width);
        mode.vTotal = unsigned(height);
        const RRMode id = XRRCreateMode(display_, root_, &mode);
        XRRAddOutputMode(display_, output, id);
        XGrabServer(display_);
        XRRSetCrtcConfig(display_, resources, resources->crtcs[0], CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
        // 96 dpi.
        XRRSetScreenSize(display_, root_, width, height, width * 254 / 960, height * 254 / 960);
        const Status status =
            XRRSetCrtcConfig(display_, resources, resources->crtcs[0], CurrentTime, 0, 0, id, RR_Rotate_0, &output, 1);
        XUngrabServer(display_);
        XSync(display_, False);
        XRRFreeScreenResources(resources);
        return status == Success;
    }

  private:
    Display* display_;
    Window root_;
};

TEST(DesktopChangesApp, SwitchingDesktopsBringsTheShownPadAlong) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = waitForDrawnPad();
    ASSERT_TRUE(pad);

    DesktopRoot root;
    const long target = root.currentDesktop().value_or(0) == 1 ? 2 : 1;
    root.switchToDesktop(target);
    ASSERT_TRUE(runUntil([&] { return root.currentDesktop() == target; }, 10)) << "the window manager switched";
    // Seen on three reads in a row: the window manager may show it once while the desktops change over.
    int seen = 0;
    EXPECT_TRUE(runUntil(
        [&] {
            if (seen < 3) seen = isDesktop(stripPixel(*pad)) ? 0 : seen + 1;
            return seen >= 3;
        },
        10))
        << "the pad is on the new desktop";
    EXPECT_EQ(storedMainState(), 0);
}

TEST(DesktopChangesApp, AfterTheScreenShrinksRestingOnItsNewEdgeSlidesThePadIn) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = waitForDrawnPad();
    ASSERT_TRUE(pad);
    ASSERT_GT(pad->x, 640) << "the first launch places the pad at the right edge";

    XTestDriver input;
    runFor(1.0); // the first show's pause is over
    input.moveTo(40, 400);
    input.click();
    ASSERT_TRUE(runUntil([] { return storedMainState() == 1; }, 10));
    runFor(0.5);

    DesktopRoot root;
    ASSERT_TRUE(root.resizeScreen(1024, 700));
    // The old right-edge tracker now lies outside the screen: only a rebuilt one sits at x = 1023.
    input.moveTo(600, 350);
    runFor(0.5);
    input.moveTo(1023, 350);
    EXPECT_TRUE(runUntil([] { return storedMainState() == 0; }, 10));
}

class FakeLogind final : public BusPeer {
  public:
    ~FakeLogind() override { stop(); }
    bool start() {
        exportObject("/org/freedesktop/login1", R"(<node><interface name="org.freedesktop.login1.Manager">
            <signal name="PrepareForSleep"><arg type="b"/></signal></interface></node>)");
        return ownName("org.freedesktop.login1");
    }
    void prepareForSleep(bool goingToSleep) {
        emitSignal("", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                   g_variant_new("(b)", goingToSleep));
    }

  protected:
    // Start-up's login-time question gets no answer: the program then asks elsewhere.
    GVariant* onCall(const std::string&, const std::string&, const std::string&, GVariant*) override { return nullptr; }
};

TEST(DesktopChangesApp, WakeAsksForAnUpdateAndTheRecipeListAgain) {
    LoopbackServer service;
    const std::string feed = std::string("/release/") + TAV_VERSION + ".json";
    service.serve(feed, LoopbackServer::Response{200, "application/json", R"({"version": "0.0.1", "url": "x"})"});
    writeStoredDocument("serviceBaseURL", nlohmann::json(service.url("/")));
    FakeLogind logind;
    ASSERT_TRUE(logind.start());

    ProgramUnderTest app({}, {{"DBUS_SYSTEM_BUS_ADDRESS", sessionBusAddress()}});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return service.hits(feed) == 1 && service.hits(kRecipeListPath) == 1; }, 30))
        << "start-up asks each once";

    logind.prepareForSleep(true);
    // The program reaches the bus on its own after start-up: tell the wake until it is heard.
    EXPECT_TRUE(runUntil(
        [&] {
            logind.prepareForSleep(false);
            return runUntil([&] { return service.hits(feed) > 1 && service.hits(kRecipeListPath) > 1; }, 1);
        },
        20));
}

TEST(DesktopChangesApp, ADarkSchemeFromThePortalTurnsThePadBackgroundDark) {
    FakeColourSchemePortal portal(2); // light at start-up
    ASSERT_TRUE(portal.start());
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = waitForDrawnPad();
    ASSERT_TRUE(pad);
    const Rgb light = stripPixel(*pad);
    ASSERT_GT(light.r, 150) << "light at start";

    auto dark = [&] {
        const Rgb p = stripPixel(*pad);
        return p.r < 100 && p.g < 100 && p.b < 100 && !isDesktop(p);
    };
    EXPECT_TRUE(runUntil(
        [&] {
            portal.announce(1);
            return runUntil(dark, 1);
        },
        20));
}

} // namespace
