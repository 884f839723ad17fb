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

using namespace tav::test;

namespace {

// The pixels of the side strip's column (the left 30 points of the pad) that match.
int stripPixels(const ScreenRect& pad, const std::function<bool(const Rgb&)>& match) {
    return countScreenPixels(pad.x, pad.y, 30, pad.height, match);
}

bool pageWhite(const Rgb& p) { return p.r > 220 && p.g > 220 && p.b > 220; }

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

} // namespace
