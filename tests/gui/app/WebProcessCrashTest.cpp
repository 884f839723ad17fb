// The real program under Xvfb with a page from a loopback server that raises a notification each time it
// loads: kill -9 of the program's web processes brings the page back by itself, in a workspace not shown, and
// its notifications keep reaching the desktop; a page that dies again at once waits a longer pause before it
// returns, and its pad, looked at as drawn, says that the page stopped for the whole pause, in a few lines and
// at once also when the page made its address megabytes long.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/WebProcesses.hpp"

#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "NOTES_77";

// Waits for the permission the program asks for once the page has loaded, then raises one notification.
const std::string notesPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Notes</title><script>
(async () => {
    while (Notification.permission !== "granted") await new Promise(done => setTimeout(done, 100));
    window.note = new Notification("Still here", {body: String(Date.now())});
    await fetch("/raised");
})();
</script></head><body>notes</body></html>)";

// The engine aborts the whole program when a web process dies before it has told the program its start (its
// first moments): such a process is let finish starting before the kill.
int killWebProcesses(pid_t program) {
    runUntil(
        [&] {
            for (int pid : webProcessesOf(program))
                if (const double age = secondsSinceStart(pid); age >= 0 && age < 2) return false;
            return true;
        },
        30);
    int killed = 0;
    for (int pid : webProcessesOf(program))
        if (kill(pid, SIGKILL) == 0) ++killed;
    return killed;
}

TEST(WebProcessCrash, AKilledPageComesBackByItselfAndItsNotificationsKeepArriving) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    LoopbackServer web;
    web.serve("/notes", LoopbackServer::Response{.body = notesPage});
    web.serve("/raised", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    // The index page is shown; the notes workspace is not.
    writeWorkspaces({{workspaceID, "PAD-NOTES-77", web.url("/notes")}}, std::nullopt);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    app.allowWebProcessEnds();
    ASSERT_TRUE(runUntil([&] { return web.hits("/raised") == 1; }, 90)) << "the page raised its first notification";
    ASSERT_TRUE(runUntil([&] { return notifications.received().size() == 1; }, 30)) << "it reached the desktop";

    ASSERT_GT(killWebProcesses(app.pid()), 0);
    EXPECT_TRUE(runUntil([&] { return web.hits("/notes") == 2; }, 60)) << "the page is loaded again";
    EXPECT_TRUE(runUntil([&] { return web.hits("/raised") == 2; }, 60)) << "and raises its notification again";
    EXPECT_TRUE(runUntil([&] { return notifications.received().size() == 2; }, 60)) << "which reaches the desktop";

    // Dead again at once: the page is brought back only after a longer pause.
    ASSERT_TRUE(runUntil([&] { return !webProcessesOf(app.pid()).empty(); }, 30));
    ASSERT_GT(killWebProcesses(app.pid()), 0);
    const gint64 killedAt = g_get_monotonic_time();
    ASSERT_TRUE(runUntil([&] { return web.hits("/notes") == 3; }, 60)) << "the page is loaded again after its pause";
    EXPECT_GE(double(g_get_monotonic_time() - killedAt) / G_USEC_PER_SEC, 4.0);
    EXPECT_TRUE(app.terminate());
}

// A page all of one strong colour, so whatever else the pad draws stands out.
const std::string redPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Red</title>
<style>html, body { margin: 0; height: 100%; background: #d00000; }</style></head><body></body></html>)";

TEST(WebProcessCrash, APageWaitingToComeBackShowsInItsPadThatItStoppedForTheWholePause) {
    LoopbackServer web;
    web.serve("/red", LoopbackServer::Response{.body = redPage});
    writeWorkspaces({{workspaceID, "PAD-NOTES-77", web.url("/red")}}, workspaceID);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    app.allowWebProcessEnds();
    const auto pad = waitForMainPadOnScreen(60);
    ASSERT_TRUE(pad);
    // The page's part of the pad, clear of the side strip along its left edge.
    const PixelBox page{pad->x + 60, pad->y, pad->width - 60, pad->height};
    const double area = double(page.width) * page.height;
    DrawnLook look;
    const auto lookAgain = [&] {
        look = DrawnLook::grab(page);
        return !look.empty();
    };
    const auto redShown = [&] { return look.notColour(page, Rgb{208, 0, 0}, 40) < area / 2; };
    // Lines of text on the light grey of the pad's notices.
    const auto stoppedShown = [&] {
        return look.notColour(page, Rgb{244, 244, 244}, 8) < area / 4 && look.inkRows(page) >= 30;
    };
    ASSERT_TRUE(runUntil([&] { return lookAgain() && web.hits("/red") == 1 && redShown(); }, 60)) << "the page shows";

    // The first death brings the page back after a short pause; the second, right after, waits a longer one.
    ASSERT_GT(killWebProcesses(app.pid()), 0);
    ASSERT_TRUE(runUntil([&] { return web.hits("/red") == 2; }, 60)) << "the page is loaded again";
    ASSERT_TRUE(runUntil([&] { return !webProcessesOf(app.pid()).empty() && lookAgain() && redShown(); }, 30));
    ASSERT_GT(killWebProcesses(app.pid()), 0);

    // The pad says that the page stopped, with no web process started to say it, until the page is back.
    const bool told = runUntil([&] { return lookAgain() && stoppedShown(); }, 30);
    look.save("web-process-stopped");
    ASSERT_TRUE(told) << "the pad does not say the page stopped: see screenshots/web-process-stopped.png";
    EXPECT_TRUE(webProcessesOf(app.pid()).empty()) << "a web process was started to say it";
    EXPECT_EQ(web.hits("/red"), 2) << "the page was already back: the pause was not seen";
    ASSERT_TRUE(runUntil([&] { return lookAgain() && !stoppedShown(); }, 60));
    EXPECT_EQ(web.hits("/red"), 3) << "the notice went before the page was loaded again";
    EXPECT_TRUE(runUntil([&] { return lookAgain() && redShown(); }, 30)) << "the page is back";
    EXPECT_TRUE(app.terminate());
}

// A page that makes its own address as long as asked (`?n=`), in its fragment, as a chat or an editor that
// keeps its state there does.
const std::string longAddressPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Long</title>
<style>html, body { margin: 0; height: 100%; background: #d00000; }</style><script>
const n = Number(new URLSearchParams(location.search).get("n"));
if (location.hash.length < n) history.replaceState(null, "", location.pathname + location.search + "#" + "x".repeat(n));
fetch("/replaced");
</script></head><body></body></html>)";

class LongAddressCrash : public testing::TestWithParam<int> {};

// Laying out the whole address in the notice took the program's main loop for minutes: no frame, no SIGTERM.
TEST_P(LongAddressCrash, TheStoppedNoticeShowsTheAddressCutAndTheProgramKeepsAnswering) {
    LoopbackServer web;
    web.serve("/long", LoopbackServer::Response{.body = longAddressPage});
    web.serve("/replaced", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    writeWorkspaces({{workspaceID, "PAD-NOTES-77", web.url("/long?n=" + std::to_string(GetParam()))}}, workspaceID);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    app.allowWebProcessEnds();
    const auto pad = waitForMainPadOnScreen(60);
    ASSERT_TRUE(pad);
    const PixelBox page{pad->x + 60, pad->y, pad->width - 60, pad->height};
    const double area = double(page.width) * page.height;
    DrawnLook look;
    const auto lookAgain = [&] {
        look = DrawnLook::grab(page);
        return !look.empty();
    };
    const auto stoppedShown = [&] {
        return look.notColour(page, Rgb{244, 244, 244}, 8) < area / 4 && look.inkRows(page) >= 30;
    };
    ASSERT_TRUE(runUntil([&] { return web.hits("/replaced") == 1; }, 60)) << "the page made its address long";

    // Brought back after a short pause with its long address, then dead again: the notice stands for the pause.
    ASSERT_GT(killWebProcesses(app.pid()), 0);
    ASSERT_TRUE(runUntil([&] { return web.hits("/replaced") == 2; }, 60)) << "the page is loaded again";
    ASSERT_TRUE(runUntil([&] { return !webProcessesOf(app.pid()).empty(); }, 30));
    ASSERT_GT(killWebProcesses(app.pid()), 0);

    const bool told = runUntil([&] { return lookAgain() && stoppedShown(); }, 30);
    look.save("web-process-stopped-long-address");
    ASSERT_TRUE(told) << "no notice drawn: see screenshots/web-process-stopped-long-address.png";
    // Heading, address, reason and note: about ten lines, not the address wrapped over the whole pad's height.
    EXPECT_LE(look.inkBands(page, 4), 16)
        << "the address is not cut: see screenshots/web-process-stopped-long-address.png";
    EXPECT_EQ(app.outputCount("web process of pad PAD-NOTES-77 ended (" + web.url("/long") + ")"), 2)
        << "the log names the page's address";
    EXPECT_TRUE(app.terminate(20)) << "the program does not answer SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongAddressCrash, testing::Values(10'000, 65'000, 1'500'000),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

} // namespace
