// The sidebar of the real program under Xvfb: its column keeps its size while the pad slides in from a
// corner, and a page's own icon replaces the generic picture of its workspace, and the next page's icon that.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace tav::test;

namespace {

// The pixels of the side strip's column (the left 30 points of the pad) that match.
int stripPixels(const ScreenRect& pad, const std::function<bool(const Rgb&)>& match) {
    return countScreenPixels(pad.x, pad.y, 30, pad.height, match);
}

bool pageWhite(const Rgb& p) { return p.r > 220 && p.g > 220 && p.b > 220; }

// The sidebar's icons: 30 points square from 76 points below the strip's top, 2.85 apart.
ScreenRect iconBox(const ScreenRect& pad, int index) { return {pad.x, pad.y + int(76 + index * (30 + 2.85)), 30, 30}; }

int brightness(const Rgb& p) { return p.r + p.g + p.b; }

// An icon is marked when the bar along its left edge sets that edge apart from the column just beside it.
bool iconMarked(const ScreenRect& pad, int index) {
    const ScreenRect icon = iconBox(pad, index);
    int difference = 0;
    for (int y = icon.y + 4; y < icon.y + icon.height - 4; ++y)
        difference += std::abs(brightness(screenPixel(icon.x + 1, y)) - brightness(screenPixel(icon.x + 4, y)));
    return difference / (icon.height - 8) > 60;
}

std::vector<std::string> storedGroupOrder() {
    std::vector<std::string> order;
    const auto infos = storedDocument("workspaceInfos");
    if (!infos || !infos->contains("workspaceGroups")) return order;
    for (const auto& group : (*infos)["workspaceGroups"])
        order.push_back(group.value("workspaceID", ""));
    return order;
}

std::vector<int> markedIcons(const ScreenRect& pad, int count) {
    std::vector<int> marked;
    for (int index = 0; index < count; ++index)
        if (iconMarked(pad, index)) marked.push_back(index);
    return marked;
}

TEST(SidebarInProgram, SlidingInFromACornerKeepsTheFullColumn) {
    tav::GlobalPrefs prefs;
    prefs.padTriggerPlace = tav::PadTriggerPlace::Corner;
    writeStoredDocument("globalPrefs", tav::record_json::encodeGlobalPrefs(prefs));

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto placed = waitForMainPadSlidIn();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    // The index page is drawn: light where the page is, right of the strip.
    ASSERT_TRUE(runUntil([&] { return pageWhite(screenPixel(pad.x + pad.width / 2, pad.y + pad.height / 2)); }, 60));

    // With a column of no width the index page fills the strip.
    const int white = stripPixels(pad, pageWhite);
    EXPECT_LT(white, 30 * pad.height / 4) << "the side strip shows the sidebar, not the page";

    // Out and in again from the corner: the column is still there.
    // The pads store their state as a slide ends.
    XTestDriver input;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(40, 400);
            input.click();
            return runUntil([] { return storedMainState() == 1; }, 2);
        },
        30))
        << "a click on the desktop slides the pad out";
    // Pushed in the corner until the trigger answers: it may show after the pointer got there.
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(1279, 0);
            input.moveBy(1, -1);
            return runUntil([] { return storedMainState() == 0; }, 2);
        },
        30))
        << "the corner slides the pad in";
    ASSERT_TRUE(runUntil([&] { return pageWhite(screenPixel(pad.x + pad.width / 2, pad.y + pad.height / 2)); }, 30))
        << "the page is drawn again";
    EXPECT_LT(stripPixels(pad, pageWhite), 30 * pad.height / 4);
}

std::string solidPng(guint32 rgba) {
    auto picture = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 32, 32);
    picture->fill(rgba);
    gchar* buffer = nullptr;
    gsize size = 0;
    picture->save_to_buffer(buffer, size, "png");
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

bool green(const Rgb& p) { return p.g > 180 && p.r < 50 && p.b < 50; }
bool magenta(const Rgb& p) { return p.r > 180 && p.b > 180 && p.g < 50; }

TEST(SidebarInProgram, APagesIconIsItsWorkspacesPictureAndFollowsItsChanges) {
    LoopbackServer web;
    bool changeIcon = false;
    web.serve("/icon-green.png", LoopbackServer::Response{.contentType = "image/png", .body = solidPng(0x00c800ff)});
    web.serve("/icon-magenta.png", LoopbackServer::Response{.contentType = "image/png", .body = solidPng(0xc800c8ff)});
    web.serve("/change", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = changeIcon ? "yes" : "no"};
    });
    // The page goes on to another page with another icon once the test says so.
    web.serve("/page", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="icon" href="/icon-green.png"><title>Page</title></head><body style="background:#fff"><script>
(async () => {
    for (;;) {
        const answer = await fetch("/change");
        if ((await answer.text()) === "yes") break;
        await new Promise(done => setTimeout(done, 200));
    }
    location.href = "/next";
})();
</script></body></html>)"});
    web.serve("/next", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="icon" href="/icon-magenta.png"><title>Next</title></head><body style="background:#fff"></body></html>)"});
    writeWorkspaces({{"ICONS_1", "PAD-ICONS", web.url("/page")}}, "ICONS_1");

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto placed = waitForMainPadSlidIn();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    // The icon is drawn 18 points square inside its 30-point tile.
    EXPECT_TRUE(runUntil([&] { return stripPixels(pad, green) > 200; }, 60)) << "the page's icon is in the sidebar";

    changeIcon = true;
    EXPECT_TRUE(runUntil([&] { return stripPixels(pad, magenta) > 200; }, 30)) << "the page's new icon replaces it";
    EXPECT_LT(stripPixels(pad, green), 20);
}

TEST(SidebarInProgram, ExactlyTheShownWorkspacesIconIsMarkedAfterEverySwitchSlideAndReorder) {
    LoopbackServer web;
    for (const char* path : {"/first", "/second", "/third"})
        web.serve(path, LoopbackServer::Response{.body = R"(<!DOCTYPE html><body style="background:#fff"></body>)"});
    writeWorkspaces({{"FIRST_1", "PAD-FIRST", web.url("/first")},
                     {"SECOND_2", "PAD-SECOND", web.url("/second")},
                     {"THIRD_3", "PAD-THIRD", web.url("/third")}},
                    "SECOND_2");

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto placed = waitForMainPadSlidIn();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    // The other workspaces' pads are made after the shown one's page loaded.
    ASSERT_TRUE(runUntil([&] { return web.hits("/first") > 0 && web.hits("/third") > 0; }, 60));

    std::vector<int> marked;
    auto markedOnly = [&](int icon, const std::string& after) {
        const bool one = runUntil([&] { return (marked = markedIcons(pad, 3)) == std::vector<int>{icon}; }, 5);
        if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR"))
            saveScreenshot(std::string(dir) + "/SidebarMarks-" + after + ".png");
        return one ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << marked.size() << " icons marked after " << after
                                                 << ", the pads stored as " << storedMainState();
    };
    ASSERT_TRUE(markedOnly(1, "start"));

    XTestDriver input;
    // Away from the icons, so that no tooltip covers the next one.
    auto rest = [&] { input.moveTo(pad.x + pad.width / 2, pad.y + pad.height / 2); };
    struct Switch {
        int icon;
        const char* workspace;
    };
    // Back to the workspace it started on, on to a later one and from there to an earlier one.
    for (const Switch step :
         {Switch{0, "FIRST_1"}, Switch{1, "SECOND_2"}, Switch{2, "THIRD_3"}, Switch{0, "FIRST_1"}}) {
        const ScreenRect icon = iconBox(pad, step.icon);
        input.moveTo(icon.x + 15, icon.y + 15);
        input.click();
        ASSERT_TRUE(runUntil([&] { return storedFocusedWorkspace() == step.workspace; }, 20)) << step.workspace;
        rest();
        EXPECT_TRUE(markedOnly(step.icon, step.workspace));
    }

    // Out with a click on the desktop (once the show's pause is over), in again from the screen's edge.
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(40, 400);
            input.click();
            return runUntil([] { return storedMainState() == 1; }, 2);
        },
        20));
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(1279, 400);
            return runUntil([] { return storedMainState() == 0; }, 2);
        },
        20));
    ASSERT_TRUE(waitForMainPadOnScreen());
    rest();
    EXPECT_TRUE(markedOnly(0, "slide-in"));

    // The shown workspace's icon dragged below the last one: its mark goes with it.
    const ScreenRect first = iconBox(pad, 0), last = iconBox(pad, 2);
    input.moveTo(first.x + 15, first.y + 15);
    input.press(1);
    for (int y = first.y + 19; y <= last.y + 27; y += 4) {
        input.moveTo(first.x + 15, y);
        runFor(0.02); // a hand's pace, which the drag follows
    }
    input.release(1);
    std::vector<std::string> order;
    ASSERT_TRUE(runUntil(
        [&] {
            return (order = storedGroupOrder()) == std::vector<std::string>{"SECOND_2", "THIRD_3", "FIRST_1"};
        },
        10))
        << testing::PrintToString(order);
    rest();
    EXPECT_TRUE(markedOnly(2, "reorder"));
}

} // namespace
