// The real program under Xvfb and openbox with loopback pages, in the light and the dark look, on a normal and a
// doubled screen (GDK_SCALE), looked at as a user looks at it: the pad with its sidebar shows its icons, and the
// settings panel a right click opens draws every switch and button, each switch differently on and off. One
// program start serves the pad and the panel; every look is written under the build folder ("screenshots").
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>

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

class LooksApp : public testing::TestWithParam<Look> {
  protected:
    LoopbackServer web;
    XTestDriver input;
    ScreenRect pad; // in points
    std::unique_ptr<ProgramUnderTest> app;

    int scale() const { return GetParam().scale; }
    std::string shot(const std::string& what) const { return what + "-" + GetParam().name; }

    PixelBox device(int x, int y, int width, int height) const {
        return {x * scale(), y * scale(), width * scale(), height * scale()};
    }

    void SetUp() override { paintDesktop({40, 60, 90}); }

    std::map<std::string, std::string> environment() const {
        std::map<std::string, std::string> environment{{"GDK_SCALE", std::to_string(scale())}};
        if (GetParam().dark) environment["GTK_THEME"] = "Adwaita:dark";
        return environment;
    }

    // Two workspaces, the second in front and slid in, its page loaded.
    void launchWithWorkspaces() {
        web.serve("/first", LoopbackServer::Response{.body = page("#eef4ee", "Notes")});
        web.serve("/second", LoopbackServer::Response{.body = page("#f4f1ea", "Mail")});
        writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")}, {"SECOND_2", "PAD-SECOND", web.url("/second")}},
                        "SECOND_2");
        app = std::make_unique<ProgramUnderTest>(std::vector<std::string>{}, environment());
        ASSERT_TRUE(app->started());
        const int width = 1280 / scale(), height = 800 / scale();
        ASSERT_TRUE(runUntil(
            [&] {
                const auto placed = storedMainPadOnScreen(height);
                if (storedMainState() != 0 || !placed) return false;
                pad = *placed;
                return pad.x >= 0 && pad.x + pad.width <= width && pad.y >= 0 && pad.y + pad.height <= height;
            },
            40));
        ASSERT_TRUE(runUntil([&] { return web.hits("/second") > 0; }, 60));
    }

    // The pad's box on the screen once it has stopped changing.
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

TEST_P(LooksApp, ThePadShowsItsSidebarAndTheSettingsPanelDrawsEveryControlAndSwitchState) {
    ASSERT_NO_FATAL_FAILURE(launchWithWorkspaces());
    const DrawnLook padLook = settled(device(pad.x, pad.y, pad.width, pad.height));
    const std::string padShot = padLook.save(shot("pad-with-sidebar"));
    DrawnLook::grab({0, 0, 1280, 800}).save(shot("screen-pad-with-sidebar"));
    // The two workspace icons: 30 points square from 76 points below the strip's top, 2.85 apart.
    for (int index = 0; index < 2; ++index)
        EXPECT_GE(padLook.ink(device(pad.x, pad.y + int(76 + index * 32.85), 30, 30)), 40 * scale() * scale())
            << "sidebar icon " << index << " is drawn; see " << padShot;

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

INSTANTIATE_TEST_SUITE_P(Looks, LooksApp, everyLook(), lookCaseName);

} // namespace
