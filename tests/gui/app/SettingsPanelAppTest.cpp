// The real program under Xvfb with openbox and loopback pages: a right click on a workspace's sidebar icon
// opens its settings panel beside the icon, and the panel's controls reach the running program (the
// workspace menu's identity reloads the page with it, private mode gives the workspace its own website data,
// hibernate offloads it, delete removes the workspace). Input goes through XTest.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/WorkspacePrefs.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/ShownWindows.hpp"
#include "support/WebProcesses.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <glib.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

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
        for (const Window window :
             longsProperty(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW)) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) continue;
            if (textProperty(display_, window, "_NET_WM_NAME") != title) continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
            return WindowBox{x, y, attributes.width, attributes.height};
        }
        return std::nullopt;
    }

  private:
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

std::optional<nlohmann::json> storedPad(const std::string& padID) {
    for (const auto& pad : storedPads())
        if (pad.value("padID", "") == padID) return pad;
    return std::nullopt;
}

std::filesystem::path privateDataFolder(const std::string& workspaceID) {
    return std::filesystem::path(g_get_user_data_dir()) / "app.tavloren.Tavloren" / "webkitDataStore" / workspaceID;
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
        ASSERT_TRUE(runUntil(
            [&] {
                const Rgb p = screenPixel(pad.x + pad.width - 60, pad.y + pad.height - 60);
                return p.b > 150 && p.g < 80 && p.r < 80;
            },
            60))
            << "the page is drawn";
        runFor(1.0); // the show's pause of the click-outside monitor is over
    }

    // The sidebar's icons: 30 points square from 76 points below the strip's top, 2.85 apart.
    WindowBox icon(int index) const { return {pad.x, pad.y + int(76 + index * (30 + 2.85)), 30, 30}; }

    // FIRST_1 and SECOND_2, the second focused: the panel of sidebar icon 1 is SECOND_2's.
    void writeTwoWorkspaces() {
        writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                        "SECOND_2");
    }

    void storeTwoWorkspaces() {
        web.serve("/first", LoopbackServer::Response{.body = page("#00a000")});
        web.serve("/second", LoopbackServer::Response{.body = page("#0000c8")});
        writeTwoWorkspaces();
    }

    std::optional<WindowBox> openPanelOf(int index) {
        const WindowBox box = icon(index);
        input.moveTo(box.x + 15, box.y + 15);
        runFor(0.2);
        input.click(3);
        std::optional<WindowBox> panel;
        if (!runUntil([&] { return (panel = desktop.viewable(kPanelTitle)).has_value(); }, 30)) return std::nullopt;
        if (!runUntil([&] { return input.focusIsIn(panel->x, panel->y, panel->width, panel->height); }, 30))
            return std::nullopt;
        return panel;
    }

    // The row of nine buttons above the footer, counted from 0 on the left.
    void clickRowButton(const WindowBox& panel, int index) {
        const double buttonWidth = (panel.width - 24) / 9.0;
        input.moveTo(panel.x + 12 + int((index + 0.5) * buttonWidth), panel.y + panel.height - 12 - 28 - 8 - 14);
        runFor(0.2);
        input.click();
    }

    // The preferences button, the row's eighth; its menu holds the keyboard once it shows.
    void openPanelMenu(const WindowBox& panel) {
        clickRowButton(panel, 7);
        ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 10)) << "the panel's menu shows";
    }

    // The footer's right button, 44 points wide.
    void clickHibernate(const WindowBox& panel) {
        input.moveTo(panel.x + panel.width - 12 - 22, panel.y + panel.height - 12 - 14);
        runFor(0.2);
        input.click();
    }

    void clickDelete(const WindowBox& panel) {
        input.moveTo(panel.x + 12 + 40, panel.y + panel.height - 12 - 14);
        runFor(0.2);
        input.click();
    }
};

TEST_F(SettingsPanelApp, ARightClickOnAnIconOpensItsPanelBesideItAndAClickElsewhereClosesIt) {
    storeTwoWorkspaces();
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
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);
    ASSERT_TRUE(runUntil([&] { return web.hits("/first") > 0; }, 30));
    const std::string before = web.userAgents("/second").back();
    const int firstLoads = web.hits("/first");

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    clickRowButton(*panel, 7); // preferences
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

TEST_F(SettingsPanelApp, TheWorkspaceMenuOpensAtThePreferencesButtonsTopRightCorner) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);
    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    clickRowButton(*panel, 7); // preferences, clicked in its middle
    ASSERT_TRUE(runUntil([] { return !shownMenuFrames().empty(); }, 10)) << "the menu opens";
    const MenuFrame menu = shownMenuFrames().front();
    // The eighth of the nine row buttons, 28 high, above the 28 high footer.
    const double buttonWidth = (panel->width - 24) / 9.0;
    const double cornerX = panel->x + 12 + 8 * buttonWidth;
    // Where the screen's right edge leaves no room, the menu turns to end at the corner instead.
    const bool fits = cornerX + menu.width <= 1280;
    EXPECT_NEAR(fits ? menu.x : menu.x + menu.width, cornerX, 2) << menu.x << " wide " << menu.width;
    EXPECT_EQ(menu.y, panel->y + panel->height - 12 - 28 - 8 - 28);
}

TEST_F(SettingsPanelApp, DeleteRemovesTheWorkspaceAndItsRecords) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    clickDelete(*panel);
    EXPECT_TRUE(runUntil([] { return !storedPadExists("PAD-SECOND"); }, 10));
    // The groups are a document of their own, written just after the pads.
    EXPECT_TRUE(runUntil([] { return !storedGroupExists("SECOND_2"); }, 10));
    EXPECT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5)) << "deleting closes the panel";
    EXPECT_TRUE(storedPadExists("PAD-FIRST"));
    EXPECT_TRUE(runUntil([] { return storedFocusedWorkspace() == "FIRST_1"; }, 10));
}

TEST_F(SettingsPanelApp, DeletingAWorkspaceBehindTheShownOneLeavesTheShownOneInFront) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);

    const auto panel = openPanelOf(0);
    ASSERT_TRUE(panel);
    clickDelete(*panel);
    ASSERT_TRUE(runUntil([] { return !storedPadExists("PAD-FIRST"); }, 10));
    ASSERT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5)) << "deleting closes the panel";
    // The shown workspace's blue page, where the panel stood too.
    auto shownPageInFront = [&] {
        const Rgb p = screenPixel(pad.x + pad.width / 2, pad.y + pad.height / 2);
        return p.b > 150 && p.g < 80 && p.r < 80;
    };
    EXPECT_TRUE(runUntil(shownPageInFront, 10));
    EXPECT_FALSE(runUntil([&] { return !shownPageInFront() || storedFocusedWorkspace() != "SECOND_2"; }, 3))
        << "another page came to the front";
    EXPECT_EQ(storedFocusedWorkspace(), "SECOND_2");
    EXPECT_EQ(storedMainState(), 0);
    EXPECT_TRUE(storedPadExists("PAD-SECOND"));
}

TEST_F(SettingsPanelApp, PrivateModeGivesTheWorkspaceItsOwnCookiesKeptAcrossRestartsUntilDelete) {
    // Every answer sets this persistent cookie; which ones come back shows which store the page uses.
    std::string cookie = "shared=1";
    web.serve("/first", LoopbackServer::Response{.body = page("#00a000")});
    web.serve("/second", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.body = page("#0000c8"),
                                        .headers = {{"Set-Cookie", cookie + "; Max-Age=3600; Path=/second"}}};
    });
    writeTwoWorkspaces();
    const auto folder = privateDataFolder("SECOND_2");
    std::size_t loads = 0;
    {
        ProgramUnderTest app;
        launch(app);
        ASSERT_FALSE(HasFatalFailure());

        // The shared store keeps the cookie: the panel's refresh sends it back.
        auto panel = openPanelOf(1);
        ASSERT_TRUE(panel);
        loads = web.cookies("/second").size();
        clickRowButton(*panel, 3);
        ASSERT_TRUE(runUntil([&] { return web.cookies("/second").size() > loads; }, 20)) << "refresh reloads";
        ASSERT_EQ(web.cookies("/second").back(), "shared=1");

        // The panel stays open; its private mode button restarts the page in the workspace's own store.
        cookie = "private=1";
        loads = web.cookies("/second").size();
        clickRowButton(*panel, 6);
        ASSERT_TRUE(runUntil([&] { return web.cookies("/second").size() > loads; }, 20)) << "the page reloads";
        EXPECT_EQ(web.cookies("/second").back(), "") << "the shared cookie is not in the workspace's own store";
        EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(folder); }, 10));
        const auto prefs = storedPrefsOf("SECOND_2");
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->value("privateMode", false), true);
        loads = web.cookies("/second").size();
        runFor(1.0); // the cookie reaches the folder
        ASSERT_TRUE(app.terminate());
    }

    ProgramUnderTest app;
    launch(app);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return web.cookies("/second").size() > loads; }, 30));
    EXPECT_EQ(web.cookies("/second").back(), "private=1") << "the workspace's cookie outlives the restart";

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    clickDelete(*panel);
    EXPECT_TRUE(runUntil([] { return !storedPadExists("PAD-SECOND"); }, 10));
    EXPECT_TRUE(runUntil([&] { return !std::filesystem::exists(folder); }, 10)) << "its website data goes with it";
}

TEST_F(SettingsPanelApp, HibernateOffloadsTheWorkspaceEndingItsWebProcessAndReturnWakesIt) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);
    ASSERT_TRUE(runUntil([&] { return web.hits("/first") > 0; }, 30));
    runFor(1.0);
    const std::set<int> loaded = webProcessesOf(app.pid());
    ASSERT_GE(loaded.size(), 2u);

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    clickHibernate(*panel);
    EXPECT_TRUE(
        runUntil([] { return storedPad("PAD-SECOND") && (*storedPad("PAD-SECOND"))["offloaded"] == true; }, 10));
    EXPECT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5)) << "hibernating closes the panel";
    EXPECT_TRUE(runUntil([&] { return webProcessesOf(app.pid()).size() == loaded.size() - 1; }, 20))
        << "one web process ends";
    for (int pid : webProcessesOf(app.pid()))
        EXPECT_TRUE(loaded.count(pid)) << "no process takes its place";
    EXPECT_EQ(storedPad("PAD-FIRST")->value("offloaded", false), false) << "the other workspace stays awake";

    const int loads = web.hits("/second");
    // Pressed again while the window manager may still be handing the keyboard back to the pad.
    EXPECT_TRUE(runUntil(
        [&] {
            input.key(XK_Return);
            return runUntil([&] { return web.hits("/second") > loads; }, 3);
        },
        30))
        << "Return on the placeholder brings the page back";
    EXPECT_TRUE(
        runUntil([] { return storedPad("PAD-SECOND") && (*storedPad("PAD-SECOND"))["offloaded"] == false; }, 10));
}

// The woken page has the keyboard its placeholder had: what the user types next reaches it without a click.
TEST_F(SettingsPanelApp, KeysTypedIntoAWokenWorkspaceReachItsPage) {
    web.serve("/first", LoopbackServer::Response{.body = page("#00a000")});
    web.serve("/typed", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/second", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html, body { margin: 0; height: 100%; background: #0000c8; }</style></head><body><script>
addEventListener("keydown", event => fetch("/typed?" + event.key));
</script></body></html>)"});
    writeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    clickHibernate(*panel);
    ASSERT_TRUE(
        runUntil([] { return storedPad("PAD-SECOND") && (*storedPad("PAD-SECOND"))["offloaded"] == true; }, 10));
    ASSERT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5));

    const int loads = web.hits("/second");
    ASSERT_TRUE(runUntil(
        [&] {
            input.key(XK_Return);
            return runUntil([&] { return web.hits("/second") > loads; }, 3);
        },
        30))
        << "Return on the placeholder brings the page back";
    // Typed until the page has loaded its listener; the pointer stays where the panel was and nothing clicks.
    EXPECT_TRUE(runUntil(
        [&] {
            input.key(XK_a);
            return runUntil([&] { return web.hits("/typed") > 0; }, 2);
        },
        20))
        << "the keys reach the woken page";
}

// Woken from its panel, a hibernated workspace behind the shown one stays behind it, and the panel stays open.
TEST_F(SettingsPanelApp, RefreshWakesAHibernatedWorkspaceBehindTheShownOneAndKeepsThePanelOpen) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);
    ASSERT_TRUE(runUntil([&] { return web.hits("/first") > 0; }, 30));
    auto offloaded = [] { return storedPad("PAD-FIRST") && (*storedPad("PAD-FIRST"))["offloaded"] == true; };

    auto panel = openPanelOf(0);
    ASSERT_TRUE(panel);
    clickHibernate(*panel);
    ASSERT_TRUE(runUntil(offloaded, 10));
    ASSERT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5));

    const int loads = web.hits("/first");
    panel = openPanelOf(0);
    ASSERT_TRUE(panel);
    clickRowButton(*panel, 3); // refresh
    ASSERT_TRUE(runUntil([&] { return web.hits("/first") > loads; }, 20)) << "the page is back";
    EXPECT_TRUE(runUntil([&] { return !offloaded(); }, 10));
    // The shown workspace's blue page, away from the panel.
    auto shownPageInFront = [&] {
        const Rgb p = screenPixel(pad.x + pad.width - 60, pad.y + pad.height - 60);
        return p.b > 150 && p.g < 80 && p.r < 80;
    };
    EXPECT_FALSE(runUntil([&] { return !shownPageInFront() || !desktop.viewable(kPanelTitle); }, 3))
        << "the woken pad came forward or the panel closed";
    EXPECT_TRUE(shownPageInFront());
    EXPECT_TRUE(desktop.viewable(kPanelTitle));
}

TEST_F(SettingsPanelApp, AClickOnTheDesktopClosesOnlyThePanelsMenu) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);

    const auto panel = openPanelOf(1);
    ASSERT_TRUE(panel);
    openPanelMenu(*panel);
    ASSERT_FALSE(HasFatalFailure());
    input.moveTo(20, 400);
    input.click();
    ASSERT_TRUE(runUntil([] { return shownMenus() == 0; }, 10)) << "the menu closes";
    runFor(1.0);
    EXPECT_EQ(storedMainState(), 0) << "the pads stay in";
}

// Both open a window of their own from the panel's menu; the panel goes once that window has the keyboard.
TEST_F(SettingsPanelApp, KeyboardShortcutOrCustomFromThePanelsMenuClosesThePanel) {
    storeTwoWorkspaces();
    ProgramUnderTest app;
    launch(app);

    struct Choice {
        std::vector<KeySym> keys;
        const char* window;
        KeySym closeKey;
    };
    // Keyboard Shortcut; User Agent > Safari, Chrome, Mobile, Edge, Custom.
    for (const Choice& choice :
         {Choice{{XK_Down, XK_Return}, "Keyboard Shortcut", XK_Return},
          Choice{
              {XK_Down, XK_Down, XK_Right, XK_Down, XK_Down, XK_Down, XK_Down, XK_Return}, "User Agent", XK_Escape}}) {
        const auto panel = openPanelOf(1);
        ASSERT_TRUE(panel);
        openPanelMenu(*panel);
        ASSERT_FALSE(HasFatalFailure());
        for (KeySym key : choice.keys) {
            input.key(key);
            runFor(0.3);
        }
        std::optional<WindowBox> opened;
        ASSERT_TRUE(runUntil([&] { return (opened = desktop.viewable(choice.window)).has_value(); }, 10))
            << choice.window;
        ASSERT_TRUE(runUntil([&] { return input.focusIsIn(opened->x, opened->y, opened->width, opened->height); }, 10))
            << choice.window << " has the keyboard";
        EXPECT_TRUE(runUntil([&] { return !desktop.viewable(kPanelTitle); }, 5)) << "the panel closes";
        input.key(choice.closeKey);
        ASSERT_TRUE(runUntil([&] { return !desktop.viewable(choice.window); }, 10));
        runFor(0.5);
    }
}

} // namespace
