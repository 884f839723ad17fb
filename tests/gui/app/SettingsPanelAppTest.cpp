// The real program under Xvfb with openbox and loopback pages: a right click on a workspace's sidebar icon
// opens its settings panel beside the icon, and the panel's controls reach the running program (the
// workspace menu's identity reloads the page with it, delete removes the workspace). Input goes through XTest.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/WorkspacePrefs.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <optional>

using namespace tav::test;

namespace {

constexpr const char* kPanelTitle = "Workspace Settings";

struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The program's top-level windows as the window manager lists them, found by title.
class Desktop {
  public:
    Desktop() : display_(XOpenDisplay(nullptr)) {}
    ~Desktop() { XCloseDisplay(display_); }

    // The viewable client window with that title, in root coordinates.
    std::optional<WindowBox> viewable(const std::string& title) {
        const Atom list = XInternAtom(display_, "_NET_CLIENT_LIST", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), list, 0, 1024, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) != Success ||
            !data)
            return std::nullopt;
        std::optional<WindowBox> found;
        const auto* windows = reinterpret_cast<Window*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, windows[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (name(windows[i]) != title) continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display_, windows[i], DefaultRootWindow(display_), 0, 0, &x, &y, &child);
            found = WindowBox{x, y, attributes.width, attributes.height};
        }
        XFree(data);
        return found;
    }

  private:
    std::string name(Window w) {
        const Atom atom = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, atom, 0, 256, False, utf8, &type, &format, &count, &after, &data) !=
                Success ||
            !data)
            return {};
        std::string text(reinterpret_cast<char*>(data), count);
        XFree(data);
        return text;
    }

    Display* display_;
};

std::string page(const char* colour) {
    return std::string(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>html, body { margin: 0; height: 100%;
background: )") +
           colour + R"(; }</style></head><body></body></html>)";
}

bool storedPadExists(const std::string& padID) {
    for (const auto& pad : storedPads())
        if (pad.value("padID", "") == padID) return true;
    return false;
}

bool storedGroupExists(const std::string& workspaceID) {
    const auto infos = storedDocument("workspaceInfos");
    if (!infos || !infos->contains("workspaceGroups")) return false;
    for (const auto& group : (*infos)["workspaceGroups"])
        if (group.value("workspaceID", "") == workspaceID) return true;
    return false;
}

std::optional<nlohmann::json> storedPrefsOf(const std::string& workspaceID) {
    const auto infos = storedDocument("workspaceInfos");
    if (!infos || !infos->contains("workspacePrefs")) return std::nullopt;
    const auto& prefs = (*infos)["workspacePrefs"];
    if (!prefs.is_object() || !prefs.contains(workspaceID)) return std::nullopt;
    return prefs[workspaceID];
}

class SettingsPanelApp : public testing::Test {
  protected:
    LoopbackServer web;
    XTestDriver input;
    Desktop desktop;
    ScreenRect pad;

    // Two workspaces, the second in front and slid in; its page drawn.
    void launch(ProgramUnderTest& app) {
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(runUntil([] { return storedMainState() == 0 && storedFocusedWorkspace() == "SECOND_2"; }, 30));
        const auto placed = waitForMainPadOnScreen();
        ASSERT_TRUE(placed);
        pad = *placed;
        ASSERT_TRUE(runUntil([&] { return web.hits("/second") > 0; }, 60));
        runFor(1.5); // the show's pause is over and the page is drawn
    }

    // The sidebar's icons: 30 points square from 76 points below the strip's top, 2.85 apart.
    WindowBox icon(int index) const { return {pad.x, pad.y + int(76 + index * (30 + 2.85)), 30, 30}; }

    std::optional<WindowBox> openPanelOf(int index) {
        const WindowBox box = icon(index);
        input.moveTo(box.x + 15, box.y + 15);
        runFor(0.2);
        input.click(3);
        if (!runUntil([&] { return desktop.viewable(kPanelTitle).has_value(); }, 10)) return std::nullopt;
        runFor(0.5); // the panel has the focus
        return desktop.viewable(kPanelTitle);
    }
};

TEST_F(SettingsPanelApp, ARightClickOnAnIconOpensItsPanelBesideItAndAClickElsewhereClosesIt) {
    web.serve("/first", LoopbackServer::Response{.body = page("#00a000")});
    web.serve("/second", LoopbackServer::Response{.body = page("#0000c8")});
    writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                    "SECOND_2");
    ProgramUnderTest app;
    launch(app);

    const auto panel = openPanelOf(0);
    ASSERT_TRUE(panel) << "the first workspace's panel opened";
    const WindowBox first = icon(0);
    // Its top edge on the icon's top edge and its left edge 5 points in from the icon's right edge.
    EXPECT_NEAR(panel->y, first.y, 2);
    EXPECT_NEAR(panel->x, first.x + first.width - 5, 2);
    EXPECT_EQ(storedFocusedWorkspace(), "SECOND_2") << "opening the panel switches nothing";

    // A click into the page takes the focus from the panel, which fades out.
    input.moveTo(pad.x + pad.width - 60, pad.y + pad.height - 60);
    runFor(0.2);
    input.click();
    EXPECT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5));
    EXPECT_EQ(storedMainState(), 0) << "a click on the pad keeps it in";
}

TEST_F(SettingsPanelApp, MobileFromTheWorkspaceMenuReloadsOnlyThatWorkspaceWithTheMobileIdentity) {
    web.serve("/first", LoopbackServer::Response{.body = page("#00a000")});
    web.serve("/second", LoopbackServer::Response{.body = page("#0000c8")});
    writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                    "SECOND_2");
    ProgramUnderTest app;
    launch(app);
    ASSERT_TRUE(runUntil([&] { return web.hits("/first") > 0; }, 30));
    const std::string before = web.userAgents("/second").back();
    const int firstLoads = web.hits("/first");

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    // The preferences button: eighth of the nine buttons in the row above the footer.
    const int rowY = panel->y + panel->height - 12 - 28 - 8 - 14;
    const double buttonWidth = (panel->width - 24) / 9.0;
    input.moveTo(panel->x + 12 + int(7.5 * buttonWidth), rowY);
    runFor(0.2);
    input.click();
    runFor(1.0);
    EXPECT_TRUE(desktop.viewable(kPanelTitle)) << "the panel stays open while its menu is up";
    // Keyboard Shortcut, User Agent; into its submenu: Safari, Chrome, Mobile.
    for (KeySym key : {XK_Down, XK_Down, XK_Right, XK_Down, XK_Down, XK_Return}) {
        input.key(key);
        runFor(0.3);
    }

    ASSERT_TRUE(runUntil([&] { return web.userAgents("/second").size() > 1; }, 20)) << "the page reloaded";
    const std::string after = web.userAgents("/second").back();
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("Mobile"), std::string::npos) << after;
    const auto prefs = storedPrefsOf("SECOND_2");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->value("userAgent", ""), "Mobile");
    runFor(1.0);
    EXPECT_EQ(web.hits("/first"), firstLoads) << "the other workspace's pad did not reload";
}

TEST_F(SettingsPanelApp, DeleteRemovesTheWorkspaceAndItsRecords) {
    web.serve("/first", LoopbackServer::Response{.body = page("#00a000")});
    web.serve("/second", LoopbackServer::Response{.body = page("#0000c8")});
    writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                    "SECOND_2");
    ProgramUnderTest app;
    launch(app);

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    // Delete: the footer's left button.
    input.moveTo(panel->x + 12 + 40, panel->y + panel->height - 12 - 14);
    runFor(0.2);
    input.click();
    EXPECT_TRUE(runUntil([] { return !storedPadExists("PAD-SECOND"); }, 10));
    EXPECT_FALSE(storedGroupExists("SECOND_2"));
    EXPECT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5)) << "deleting closes the panel";
    EXPECT_TRUE(storedPadExists("PAD-FIRST"));
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == "FIRST_1"; }, 10));
}

} // namespace
