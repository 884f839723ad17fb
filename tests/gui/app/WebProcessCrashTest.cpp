// The real program under Xvfb with a page from a loopback server that raises a notification each time it
// loads: kill -9 of the program's web processes brings the page back by itself, in a workspace not shown, and
// its notifications keep reaching the desktop; a page that dies again at once waits a pause before it returns.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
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

int killWebProcesses(pid_t program) {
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
    ASSERT_TRUE(runUntil([&] { return web.hits("/raised") == 1; }, 90)) << "the page raised its first notification";
    ASSERT_TRUE(runUntil([&] { return notifications.received().size() == 1; }, 30)) << "it reached the desktop";

    ASSERT_GT(killWebProcesses(app.pid()), 0);
    EXPECT_TRUE(runUntil([&] { return web.hits("/notes") == 2; }, 60)) << "the page is loaded again";
    EXPECT_TRUE(runUntil([&] { return web.hits("/raised") == 2; }, 60)) << "and raises its notification again";
    EXPECT_TRUE(runUntil([&] { return notifications.received().size() == 2; }, 60)) << "which reaches the desktop";

    // Dead again at once: the page is brought back only after a pause.
    ASSERT_TRUE(runUntil([&] { return !webProcessesOf(app.pid()).empty(); }, 30));
    const gint64 killedAt = g_get_monotonic_time();
    ASSERT_GT(killWebProcesses(app.pid()), 0);
    ASSERT_TRUE(runUntil([&] { return web.hits("/notes") == 3; }, 60)) << "the page is loaded again after its pause";
    EXPECT_GE(double(g_get_monotonic_time() - killedAt) / G_USEC_PER_SEC, 4.0);
    EXPECT_TRUE(app.terminate());
}

} // namespace
