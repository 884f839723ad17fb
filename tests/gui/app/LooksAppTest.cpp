// The real program under Xvfb and openbox with loopback pages, in the light and the dark look, on a normal and a
// doubled screen (GDK_SCALE), looked at as a user looks at it: the index page fills its pad; the pad with its
// sidebar shows its buttons, its icons and an unread badge, and the settings panel a right click opens draws
// every switch and button, each switch differently on and off; the side strip's, the tray's and a sub pad's
// menus draw every title in the program's look; a sub pad draws its title bar buttons and an offloaded pad its
// power button. Every look is written under the build folder ("screenshots").
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/FakeColourSchemePortal.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"
#include "ui/sidebar/SidebarGeometry.hpp"

#include <gtest/gtest.h>

// After gtest, whose names the X headers' macros would take.
#include <X11/keysym.h>

#include <cmath>
#include <map>
#include <string>

using namespace tav::test;

namespace {

std::string page(const char* colour, const char* title) {
    return std::string(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>)") + title +
           R"(</title><style>html, body { margin: 0; height: 100%; font: 15px sans-serif; background: )" + colour +
           R"(; } h1 { margin: 0; padding: 40px 32px 8px; font-size: 28px; } p { padding: 0 32px; }</style></head>
<body><h1>)" +
           title + R"(</h1><p>A page from the loopback server.</p></body></html>)";
}

const Rgb kDesktop{40, 60, 90};

// The page posts an unread note through the program's message bridge once loaded, as a chat service's page
// does, so its workspace's sidebar icon carries the unread badge.
std::string pageWithNote(const char* colour, const char* title) {
    std::string text = page(colour, title);
    text.insert(text.find("</body>"), R"(<script>addEventListener("load", () => document.dispatchEvent(
        new CustomEvent("tavloren-message", {detail: JSON.stringify(
            {name: "pushNotification", body: {id: "1", title: "Hi", body: "there"}})})));</script>)");
    return text;
}

bool badgeRed(const Rgb& p) { return p.r > 230 && p.g < 30 && p.b < 30; }

class LooksApp : public testing::TestWithParam<Look> {
  protected:
    LoopbackServer web;
    XTestDriver input;
    ScreenRect pad; // in points
    FakeColourSchemePortal portal{GetParam().dark ? 1u : 2u};
    // The GTK theme follows the look too, unless only the desktop's portal says it, as on a desktop whose
    // GTK theme stays light while it prefers dark.
    bool lookFromPortalOnly = false;
    std::unique_ptr<ProgramUnderTest> app;

    int scale() const { return GetParam().scale; }
    std::string shot(const std::string& what) const { return what + "-" + GetParam().name; }

    PixelBox device(int x, int y, int width, int height) const {
        return {x * scale(), y * scale(), width * scale(), height * scale()};
    }

    void SetUp() override {
        paintDesktop(kDesktop);
        ASSERT_TRUE(portal.start());
    }

    std::map<std::string, std::string> environment() const {
        std::map<std::string, std::string> environment{{"GDK_SCALE", std::to_string(scale())}};
        if (GetParam().dark && !lookFromPortalOnly) environment["GTK_THEME"] = "Adwaita:dark";
        return environment;
    }

    // Waits until the stored main frame lies on the screen, slid in, and the pad is drawn there: the desktop
    // shows nowhere along its edges and it holds at least `ink` pixels (per point) that stand out. The frame is
    // stored before the pad is drawn there (first where it waits out of sight, then the slide-in follows).
    void waitForPadShown(int ink) {
        const int width = 1280 / scale(), height = 800 / scale();
        auto desktopShows = [](const Rgb& c) { return c.r == kDesktop.r && c.g == kDesktop.g && c.b == kDesktop.b; };
        ASSERT_TRUE(runUntil(
            [&] {
                const auto placed = storedMainPadOnScreen(height);
                if (storedMainState() != 0 || !placed) return false;
                pad = *placed;
                if (pad.x < 0 || pad.y < 0 || pad.x + pad.width > width || pad.y + pad.height > height) return false;
                const PixelBox box = device(pad.x, pad.y, pad.width, pad.height);
                const DrawnLook now = DrawnLook::grab(box);
                if (now.empty()) return false;
                const int inset = 3 * scale();
                for (const auto& [x, y] : {std::pair{box.x + box.width / 2, box.y + inset},
                                           {box.x + box.width / 2, box.y + box.height - 1 - inset},
                                           {box.x + inset, box.y + box.height / 2},
                                           {box.x + box.width - 1 - inset, box.y + box.height / 2}})
                    if (desktopShows(now.at(x, y))) return false;
                return now.ink(box) >= ink * scale() * scale();
            },
            60))
            << "the pad is shown and drawn";
    }

    // Two workspaces, the second in front and slid in, its page loaded.
    void launchWithWorkspaces() {
        web.serve("/first", LoopbackServer::Response{.body = pageWithNote("#eef4ee", "Notes")});
        web.serve("/second", LoopbackServer::Response{.body = page("#f4f1ea", "Mail")});
        writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                        "SECOND_2");
        app = std::make_unique<ProgramUnderTest>(std::vector<std::string>{}, environment());
        ASSERT_TRUE(app->started());
        ASSERT_NO_FATAL_FAILURE(waitForPadShown(0));
        ASSERT_TRUE(runUntil([&] { return web.hits("/second") > 0; }, 60));
    }

    // The menu shown now, once drawn: its background in the program's look and its `titles` lines of text
    // drawn, legible on the background.
    void expectMenuDrawn(const std::string& what, int titles) {
        ASSERT_TRUE(runUntil([] { return !shownMenuFrames().empty(); }, 30)) << what << " opens";
        const int s = scale();
        PixelBox box;
        PixelBox inside;
        // A menu maps before it paints, and a slow build paints late: wait for its lines, then for them to
        // hold still.
        runUntil(
            [&] {
                const auto frames = shownMenuFrames();
                if (frames.empty()) return false;
                box = {frames.front().x, frames.front().y, frames.front().width, frames.front().height};
                inside = {box.x + 4 * s, box.y + 4 * s, box.width - 8 * s, box.height - 8 * s};
                return DrawnLook::grab(box).inkBands(inside, 4 * s) >= titles;
            },
            30);
        const DrawnLook look = settled(box);
        const std::string path = look.save(shot(what));
        DrawnLook::grab({0, 0, 1280, 800}).save(shot("screen-" + what));
        const int area = box.width * box.height;
        int dark = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) {
                const Rgb p = look.at(x, y);
                dark += p.r < 90 && p.g < 90 && p.b < 90;
            }
        if (GetParam().dark)
            EXPECT_GT(dark, area / 2) << what << " wears the dark look; see " << path;
        else
            EXPECT_LT(dark, area / 2) << what << " wears the light look; see " << path;
        EXPECT_EQ(look.inkBands(inside, 4 * s), titles) << what << " draws every title; see " << path;
        EXPECT_GE(look.inkContrast(inside, 40 * s * s), 4.5) << what << "'s titles are legible; see " << path;
    }

    // The box on the screen once it has stopped changing.
    DrawnLook settled(const PixelBox& box) {
        DrawnLook last;
        for (int i = 0; i < 60; ++i) {
            runFor(0.15);
            DrawnLook now = DrawnLook::grab(box);
            const bool same = !last.empty() && !now.empty() && now.differing(last, now.box(), 0) == 0;
            last = std::move(now);
            if (same) break;
        }
        return last;
    }
};

TEST_P(LooksApp, AFirstLaunchShowsTheIndexPageToThePadsBottom) {
    app = std::make_unique<ProgramUnderTest>(std::vector<std::string>{}, environment());
    ASSERT_TRUE(app->started());
    // The page, not the bare pad.
    ASSERT_NO_FATAL_FAILURE(waitForPadShown(2000));
    const PixelBox box = device(pad.x, pad.y, pad.width, pad.height);
    const DrawnLook look = settled(box);
    const std::string path = look.save(shot("index-page"));
    DrawnLook::grab({0, 0, 1280, 800}).save(shot("screen-index-page"));
    EXPECT_EQ(look.outsideRoundedCorners(box, 16 * scale(), kDesktop), 0)
        << "the pad draws outside its rounded shape; see " << path;

    // The page's lower band reaches the pad's bottom: the last rows above the rounded corners are the colour a
    // little higher up, in the middle of the page (right of the side strip).
    const int s = scale();
    const PixelBox bottomRows{box.x + box.width / 2 - 40 * s, box.y + box.height - 4 * s, 80 * s, 3 * s};
    const Rgb band = look.at(box.x + box.width / 2, box.y + box.height - 30 * s);
    EXPECT_EQ(look.notColour(bottomRows, band, 6), 0)
        << "the index page's lower band stops short of the pad's bottom; see " << path;
}

TEST_P(LooksApp, ThePadShowsItsSidebarAndTheSettingsPanelDrawsEveryControlAndSwitchState) {
    FakeNotificationServer desktopNotes;
    ASSERT_TRUE(desktopNotes.start());
    ASSERT_NO_FATAL_FAILURE(launchWithWorkspaces());
    // The two workspace icons: 30 points square from 76 points below the strip's top, 2.85 apart; the first
    // one's page has posted an unread note.
    const PixelBox firstIcon = device(pad.x, pad.y + 76, 30, 30);
    EXPECT_TRUE(runUntil(
        [&] {
            const DrawnLook now = DrawnLook::grab(firstIcon);
            int red = 0;
            for (int y = firstIcon.y; y < firstIcon.y + firstIcon.height; ++y)
                for (int x = firstIcon.x; x < firstIcon.x + firstIcon.width; ++x)
                    red += !now.empty() && badgeRed(now.at(x, y));
            return red >= 4 * scale() * scale();
        },
        30))
        << "the first workspace's icon carries the unread badge";
    const DrawnLook padLook = settled(device(pad.x, pad.y, pad.width, pad.height));
    const std::string padShot = padLook.save(shot("pad-with-sidebar"));
    DrawnLook::grab({0, 0, 1280, 800}).save(shot("screen-pad-with-sidebar"));
    for (int index = 0; index < 2; ++index)
        EXPECT_GE(padLook.ink(device(pad.x, pad.y + int(76 + index * 32.85), 30, 30)), 40 * scale() * scale())
            << "sidebar icon " << index << " is drawn; see " << padShot;
    // Above the icons the hide arrow, the auto-slide-out pin and the settings gear, each drawn across most of
    // its image's height, the image fitted into its frame less its inset (the pin's 5.85 points, the others' 10.2).
    const tav::sidebar::Layout strip = tav::sidebar::layout(1, pad.height);
    const struct {
        const char* name;
        tav::Rect frame;
        double image;
    } buttons[] = {{"hide arrow", strip.hideButton, 10.2},
                   {"auto-slide-out pin", strip.autoHideSwitch, 5.85},
                   {"settings gear", strip.settingsButton, 10.2}};
    for (const auto& button : buttons) {
        const PixelBox box = device(pad.x + int(button.frame.x), pad.y + int(button.frame.y),
                                    int(std::ceil(button.frame.width)), int(std::ceil(button.frame.height)));
        EXPECT_GE(padLook.inkRows(box), int(0.6 * button.image * scale()))
            << "the " << button.name << " is drawn at its size; see " << padShot;
    }

    // A right click on the focused workspace's icon opens its settings panel beside it.
    const PixelBox icon = device(pad.x, pad.y + int(76 + 32.85), 30, 30);
    input.moveTo(icon.x + icon.width / 2, icon.y + icon.height / 2);
    runFor(0.2);
    input.click(3);
    std::optional<PixelBox> panel;
    ASSERT_TRUE(runUntil([&] { return (panel = windowBox("Workspace Settings")).has_value(); }, 30));
    ASSERT_TRUE(runUntil([&] { return input.focusIsIn(panel->x, panel->y, panel->width, panel->height); }, 30));
    const DrawnLook panelLook = settled(*panel);
    const std::string panelShot = panelLook.save(shot("settings-panel"));
    DrawnLook::grab({0, 0, 1280, 800}).save(shot("screen-settings-panel"));

    // From the bottom: the footer (28 points), the row of nine buttons (28), the four switches (50), 8 apart,
    // inside a border of 12.
    const int s = scale();
    const int inner = panel->width - 24 * s;
    const int rowTop = panel->y + panel->height - (12 + 28 + 8 + 28) * s;
    for (int i = 0; i < 9; ++i) {
        const PixelBox cell{panel->x + 12 * s + i * inner / 9, rowTop, inner / 9, 28 * s};
        EXPECT_GE(panelLook.ink(cell), 6 * s * s) << "row button " << i << " is drawn; see " << panelShot;
    }
    const int switchTop = rowTop - (8 + 50) * s;
    const int switchWidth = (inner - 3 * 6 * s) / 4;
    const char* names[] = {"sound", "notifications", "mobile", "auto-refresh"};
    for (int i = 0; i < 4; ++i) {
        const PixelBox cell{panel->x + 12 * s + i * (switchWidth + 6 * s), switchTop, switchWidth, 50 * s};
        EXPECT_GE(panelLook.ink(cell), 30 * s * s) << "the switch " << names[i] << " is drawn; see " << panelShot;
        const DrawnLook before = settled(*panel);
        input.moveTo(cell.x + cell.width / 2, cell.y + cell.height / 2);
        runFor(0.1);
        input.click();
        ASSERT_TRUE(runUntil([&] { return DrawnLook::grab(cell).differing(before, cell) > 20 * s * s; }, 10))
            << "the switch " << names[i] << " draws its new state";
        settled(*panel).save(shot(std::string("settings-panel-") + names[i] + "-switched"));
    }
    EXPECT_TRUE(windowBox("Workspace Settings").has_value()) << "the switches leave the panel open";
}

TEST_P(LooksApp, TheSideStripAndTrayMenusDrawEveryTitleInTheProgramsLook) {
    lookFromPortalOnly = true;
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    ASSERT_NO_FATAL_FAILURE(launchWithWorkspaces());
    settled(device(pad.x, pad.y, pad.width, pad.height));

    // A bare spot of the side strip, halfway down.
    const PixelBox spot = device(pad.x + 12, pad.y + pad.height / 2, 1, 1);
    input.moveTo(spot.x, spot.y);
    runFor(0.2);
    input.click(3);
    // Preferences..., Relaunch, Quit.
    ASSERT_NO_FATAL_FAILURE(expectMenuDrawn("side-strip-menu", 3));
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([] { return shownMenuFrames().empty(); }, 10));

    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    tray.callItem(tray.registrations().back(), "ContextMenu");
    // Slide out, Add New Space, Preferences..., Relaunch, Quit.
    ASSERT_NO_FATAL_FAILURE(expectMenuDrawn("tray-menu", 5));
    input.key(XK_Escape);
}

// Writes the stored pads again with a sub pad of the first workspace at this frame (points, y up).
void addStoredSubPad(const std::string& url, int x, int yUp, int width, int height) {
    auto pads = storedDocument("padInfos");
    ASSERT_TRUE(pads && pads->is_array() && pads->size() >= 2);
    nlohmann::json sub = (*pads)[1];
    sub["padID"] = "PAD-SUB";
    sub["isMainPad"] = false;
    sub["padURL"] = url;
    sub["padOrigURL"] = url;
    sub["padFrame"] = nlohmann::json::array({{x, yUp}, {width, height}});
    pads->push_back("PAD-SUB");
    pads->push_back(sub);
    writeStoredDocument("padInfos", *pads);
}

TEST_P(LooksApp, ASubPadDrawsItsTitleBarButtonsInsideItsShapeAndItsMenuInTheProgramsLook) {
    lookFromPortalOnly = true;
    web.serve("/main", LoopbackServer::Response{.body = page("#eef4ee", "Notes")});
    web.serve("/child", LoopbackServer::Response{.body = page("#f4f1ea", "Thread")});
    writeWorkspaces({{"NOTES_3", "PAD-NOTES", web.url("/main")}}, "NOTES_3");
    // Centred top to bottom, so its frame reads the same with y up or down.
    const int height = 800 / scale(), width = 600 / scale(), tall = 300 / scale(), left = 100 / scale();
    const int top = (height - tall) / 2;
    ASSERT_NO_FATAL_FAILURE(addStoredSubPad(web.url("/child"), left, top, width, tall));
    app = std::make_unique<ProgramUnderTest>(std::vector<std::string>{}, environment());
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(runUntil([&] { return web.hits("/child") > 0; }, 60)) << "the sub pad loads its page";
    const PixelBox box = device(left, top, width, tall);
    ASSERT_TRUE(runUntil([&] { return DrawnLook::grab(box).ink(box) >= 1000 * scale() * scale(); }, 30))
        << "the sub pad is drawn";
    const DrawnLook look = settled(box);
    const std::string path = look.save(shot("sub-pad"));
    DrawnLook::grab({0, 0, 1280, 800}).save(shot("screen-sub-pad"));

    // Close, open outside and turn into main, side by side from the left of the title bar, 31 by 28 points.
    const char* names[] = {"close", "open outside", "turn into main"};
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(look.ink(device(left + i * 31, top, 31, 28)), 6 * scale() * scale())
            << "the " << names[i] << " button is drawn; see " << path;
    // Only the corners clear of the main pad show the desktop around them.
    const auto mainPad = storedMainPadOnScreen(height);
    ASSERT_TRUE(mainPad);
    const PixelBox main = device(mainPad->x, mainPad->y, mainPad->width, mainPad->height);
    const int r = 13 * scale(); // a sub pad's corner radius
    auto clear = [&](int x, int y) {
        return x + r <= main.x || x >= main.x + main.width || y + r <= main.y || y >= main.y + main.height;
    };
    int corners = 0;
    if (clear(box.x, box.y)) corners |= DrawnLook::topLeft;
    if (clear(box.x + box.width - r, box.y)) corners |= DrawnLook::topRight;
    if (clear(box.x, box.y + box.height - r)) corners |= DrawnLook::bottomLeft;
    if (clear(box.x + box.width - r, box.y + box.height - r)) corners |= DrawnLook::bottomRight;
    EXPECT_NE(corners, 0);
    EXPECT_EQ(look.outsideRoundedCorners(box, r, kDesktop, corners), 0)
        << "the sub pad draws outside its rounded shape; see " << path;

    // A right click on the title bar right of the buttons opens the pad's menu.
    const PixelBox bar = device(left + width / 2, top + 14, 1, 1);
    input.moveTo(bar.x, bar.y);
    runFor(0.2);
    input.click(3);
    // Back, Forward, Reload, Opacity, Close.
    ASSERT_NO_FATAL_FAILURE(expectMenuDrawn("sub-pad-menu", 5));
    input.key(XK_Escape);
}

TEST_P(LooksApp, AnOffloadedPadShowsItsPowerButtonInsideItsShape) {
    web.serve("/page", LoopbackServer::Response{.body = page("#eef4ee", "Notes")});
    writeWorkspaces({{"NOTES_3", "PAD-NOTES", web.url("/page")}}, "NOTES_3");
    auto pads = storedDocument("padInfos");
    ASSERT_TRUE(pads && pads->is_array());
    for (auto& record : *pads)
        if (record.is_object()) record["offloaded"] = true;
    writeStoredDocument("padInfos", *pads);
    app = std::make_unique<ProgramUnderTest>(std::vector<std::string>{}, environment());
    ASSERT_TRUE(app->started());
    ASSERT_NO_FATAL_FAILURE(waitForPadShown(0));
    // The power button: 30 points square in the middle of the pad right of its side strip.
    const int strip = int(tav::sidebar::stripWidth(1));
    const PixelBox button = device(pad.x + strip + (pad.width - strip) / 2 - 15, pad.y + pad.height / 2 - 15, 30, 30);
    EXPECT_TRUE(runUntil([&] { return DrawnLook::grab(button).ink(button) >= 20 * scale() * scale(); }, 30))
        << "the placeholder's power button is drawn";
    const PixelBox box = device(pad.x, pad.y, pad.width, pad.height);
    const DrawnLook look = settled(box);
    const std::string path = look.save(shot("offloaded-pad"));
    EXPECT_GE(look.ink(button), 20 * scale() * scale()) << "see " << path;
    EXPECT_EQ(look.outsideRoundedCorners(box, 16 * scale(), kDesktop), 0)
        << "the pad draws outside its rounded shape; see " << path;
    EXPECT_EQ(web.hits("/page"), 0) << "an offloaded pad loads nothing";
}

INSTANTIATE_TEST_SUITE_P(Looks, LooksApp, everyLook(), lookCaseName);

} // namespace
