// The real program under Xvfb with a page from a loopback server that raises a notification each time it
// loads: kill -9 of the program's web processes brings the page back by itself, in a workspace not shown, and
// its notifications keep reaching the desktop; a page that dies again at once waits a longer pause before it
// returns, and its pad, looked at as drawn, says that the page stopped for the whole pause, in a few lines and
// at once also when the page made its address megabytes long. Each new web process killed on sight, before it
// can have told the engine that it started, for 20 s: the program keeps answering on the bus or is back with
// its workspace within seconds, and its pad tells of the paced reload.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/DrawnLook.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/WebProcesses.hpp"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <glib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <thread>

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

// The page's part of the main pad, clear of the side strip along its left edge, as last drawn.
struct PadPage {
    explicit PadPage(const ScreenRect& pad) : box{pad.x + 60, pad.y, pad.width - 60, pad.height} {}
    bool lookAgain() {
        look = DrawnLook::grab(box);
        return !look.empty();
    }
    bool redShown() const { return look.notColour(box, Rgb{208, 0, 0}, 40) < area() / 2; }
    // Lines of text on the light grey of the pad's notices.
    bool stoppedShown() const {
        return look.notColour(box, Rgb{244, 244, 244}, 8) < area() / 4 && look.inkRows(box) >= 30;
    }
    double area() const { return double(box.width) * box.height; }

    PixelBox box;
    DrawnLook look;
};

// The real program with one workspace in front, its page all red and shown in the pad; the case ends web
// processes itself.
class RedPageInFront : public testing::Test {
  protected:
    void SetUp() override {
        web.serve("/red", LoopbackServer::Response{.body = redPage});
        writeWorkspaces({{workspaceID, "PAD-NOTES-77", web.url("/red")}}, workspaceID);
        app.emplace();
        ASSERT_TRUE(app->started());
        app->allowWebProcessEnds();
        const auto pad = waitForMainPadOnScreen(60);
        ASSERT_TRUE(pad);
        page.emplace(*pad);
        ASSERT_TRUE(runUntil([&] { return page->lookAgain() && web.hits("/red") == 1 && page->redShown(); }, 60))
            << "the page shows";
    }

    LoopbackServer web;
    std::optional<ProgramUnderTest> app;
    std::optional<PadPage> page;
};

TEST_F(RedPageInFront, APageWaitingToComeBackShowsInItsPadThatItStoppedForTheWholePause) {
    auto& app = *this->app;
    auto& page = *this->page;

    // The first death brings the page back after a short pause; the second, right after, waits a longer one.
    ASSERT_GT(killWebProcesses(app.pid()), 0);
    ASSERT_TRUE(runUntil([&] { return web.hits("/red") == 2; }, 60)) << "the page is loaded again";
    ASSERT_TRUE(
        runUntil([&] { return !webProcessesOf(app.pid()).empty() && page.lookAgain() && page.redShown(); }, 30));
    ASSERT_GT(killWebProcesses(app.pid()), 0);

    // The pad says that the page stopped, with no web process started to say it, until the page is back.
    const bool told = runUntil([&] { return page.lookAgain() && page.stoppedShown(); }, 30);
    page.look.save("web-process-stopped");
    ASSERT_TRUE(told) << "the pad does not say the page stopped: see screenshots/web-process-stopped.png";
    EXPECT_TRUE(webProcessesOf(app.pid()).empty()) << "a web process was started to say it";
    EXPECT_EQ(web.hits("/red"), 2) << "the page was already back: the pause was not seen";
    ASSERT_TRUE(runUntil([&] { return page.lookAgain() && !page.stoppedShown(); }, 60));
    EXPECT_EQ(web.hits("/red"), 3) << "the notice went before the page was loaded again";
    EXPECT_TRUE(runUntil([&] { return page.lookAgain() && page.redShown(); }, 30)) << "the page is back";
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
    PadPage page(*pad);
    ASSERT_TRUE(runUntil([&] { return web.hits("/replaced") == 1; }, 60)) << "the page made its address long";

    // Brought back after a short pause with its long address, then dead again: the notice stands for the pause.
    ASSERT_GT(killWebProcesses(app.pid()), 0);
    ASSERT_TRUE(runUntil([&] { return web.hits("/replaced") == 2; }, 60)) << "the page is loaded again";
    ASSERT_TRUE(runUntil([&] { return !webProcessesOf(app.pid()).empty(); }, 30));
    ASSERT_GT(killWebProcesses(app.pid()), 0);

    const bool told = runUntil([&] { return page.lookAgain() && page.stoppedShown(); }, 30);
    page.look.save("web-process-stopped-long-address");
    ASSERT_TRUE(told) << "no notice drawn: see screenshots/web-process-stopped-long-address.png";
    // Heading, address, reason and note: about ten lines, not the address wrapped over the whole pad's height.
    EXPECT_LE(page.look.inkBands(page.box, 4), 16)
        << "the address is not cut: see screenshots/web-process-stopped-long-address.png";
    // The log reaches the test through a pipe read on a thread of its own, so its line may come after the notice.
    const std::string ended = "web process of pad PAD-NOTES-77 ended (" + web.url("/long") + ")";
    runUntil([&] { return app.outputCount(ended) >= 2; }, 20);
    EXPECT_EQ(app.outputCount(ended), 2) << "the log names the page's address";
    EXPECT_TRUE(app.terminate(20)) << "the program does not answer SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongAddressCrash, testing::Values(10'000, 65'000, 1'500'000),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// Kills each web process that the program, or any program it is started again as, starts from now on, as soon
// as it is seen: in its first moments, before it can have told the engine that it started.
class NewWebProcessKiller {
  public:
    explicit NewWebProcessKiller(pid_t launched)
        : thread_([this, launched, seen = webProcessesOf(launched)]() mutable {
              while (!stopping_) {
                  for (int pid : webProcessesOf(launched))
                      if (seen.insert(pid).second && kill(pid, SIGKILL) == 0) {
                          ++killed_;
                          // Started is counted in clock ticks from its fork, so this reads high.
                          slowestMs_ = std::max(slowestMs_.load(), int(secondsSinceStart(pid) * 1000));
                      }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~NewWebProcessKiller() { stop(); }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int killed() const { return killed_; }
    int slowestMs() const { return slowestMs_; }

  private:
    std::atomic<bool> stopping_{false};
    std::atomic<int> killed_{0}, slowestMs_{0};
    std::thread thread_;
};

// Asks the program which workspace is in front, one call after the other, and keeps the longest time it went
// without an answer that names one.
class FrontWorkspaceProbe {
  public:
    FrontWorkspaceProbe() : state_(std::make_shared<State>()) {
        state_->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        state_->lastNamed = g_get_monotonic_time();
        ask(state_);
    }
    ~FrontWorkspaceProbe() {
        state_->stopped = true;
        if (state_->bus) g_object_unref(state_->bus);
    }
    double longestSilence() const {
        return std::max(state_->longest, double(g_get_monotonic_time() - state_->lastNamed)) / G_USEC_PER_SEC;
    }
    int named() const { return state_->named; }

  private:
    struct State {
        GDBusConnection* bus = nullptr;
        bool stopped = false;
        gint64 lastNamed = 0;
        double longest = 0;
        int named = 0;
    };

    static void ask(const std::shared_ptr<State>& state) {
        g_dbus_connection_call(
            state->bus, TAV_APP_ID, "/app/tavloren/Tavloren", "app.tavloren.Tavloren.TimingSupport",
            "FocusedWorkspaceTooltip", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(data));
                State& state = **held;
                if (GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr)) {
                    GVariant* tooltip = nullptr;
                    g_variant_get(value, "(v)", &tooltip);
                    // An empty text while the pads are out or the index page shows; the workspace's two otherwise.
                    const bool names = g_variant_is_of_type(tooltip, G_VARIANT_TYPE_STRING_ARRAY);
                    g_variant_unref(tooltip);
                    if (names && !state.stopped) {
                        const gint64 now = g_get_monotonic_time();
                        state.longest = std::max(state.longest, double(now - state.lastNamed));
                        state.lastNamed = now;
                        ++state.named;
                    }
                    g_variant_unref(value);
                }
                if (state.stopped) return;
                g_timeout_add(
                    50,
                    [](gpointer data) {
                        std::unique_ptr<std::shared_ptr<State>> again(static_cast<std::shared_ptr<State>*>(data));
                        if (!(*again)->stopped) ask(*again);
                        return G_SOURCE_REMOVE;
                    },
                    new std::shared_ptr<State>(*held));
            },
            new std::shared_ptr<State>(state));
    }

    std::shared_ptr<State> state_;
};

// The engine aborted the whole program when a new web process died before it had told the engine that it
// started: the pad and its workspace were gone for good.
TEST_F(RedPageInFront, NewWebProcessesKilledAtOnceLeaveTheProgramAnsweringWithItsWorkspaceAndItsPadTellsOfThePace) {
    auto& app = *this->app;
    auto& page = *this->page;

    FrontWorkspaceProbe probe;
    ASSERT_TRUE(runUntil([&] { return probe.named() > 0; }, 30)) << "the program names the workspace in front";
    bool toldPace = false;
    {
        NewWebProcessKiller killer(app.launchedPid());
        // The page's own process goes too, so that a new one starts.
        ASSERT_GT(killWebProcesses(app.pid()), 0);
        const gint64 until = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
        runUntil(
            [&] {
                if (!toldPace && page.lookAgain() && page.stoppedShown()) {
                    toldPace = true;
                    page.look.save("web-processes-killed-at-start");
                }
                return g_get_monotonic_time() >= until;
            },
            30);
        killer.stop();
        std::cout << "killed " << killer.killed() << " new web processes, the slowest " << killer.slowestMs()
                  << " ms after its fork; the program started again " << app.outputCount("it starts again")
                  << " times; longest without naming its workspace " << probe.longestSilence() << " s\n";
        EXPECT_GT(killer.killed(), 1) << "no new web process was started and killed";
    }
    EXPECT_TRUE(app.running()) << "the program is gone";
    EXPECT_LE(probe.longestSilence(), 10.0) << "the program stopped answering with its workspace for too long";
    EXPECT_TRUE(toldPace) << "the pad never told that its page waits";
    EXPECT_TRUE(runUntil([&] { return page.lookAgain() && page.redShown(); }, 90))
        << "the page is back once kills stop";
    EXPECT_TRUE(app.terminate());
}

} // namespace
