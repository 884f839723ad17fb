// A service worker that shows a burst of notes by itself: the real program over one workspace whose loopback
// page asks its worker for N notes at once, each with a tag of its own, against a notification server of the
// benchmark's that answers at once. For each N it prints
//   shown    the notes that reached the desktop,
//   lost     those that did not (N - shown), and the log's count of notes shown by no pad's page,
//   slowest  the slowest answer of the program's main loop to a D-Bus call sent every 20 ms from the burst on,
//   seconds  from the page's word to the last note on the desktop.
// With --other-pads N, N more workspaces are open beside it, each on a page of its own that runs no worker: the
// program asks their pages about the burst too.
// Run it under an X server and a session bus (benchmarks/worker-notes.sh does, with Debian's limits):
//   bench_worker_notes [--counts 50,200,1000] [--other-pads 2]
#include "StoredWorkspaces.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include "platform/Paths.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tav::test;

namespace {

// The page registers the worker, then for each word of the benchmark ("/burst" answering "run count") asks
// the worker for that many notes.
const std::string page = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Burst</title><script>
(async () => {
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    await fetch("/ready?" + Notification.permission);
    for (let done = ""; ;) {
        const word = await (await fetch("/burst")).text();
        if (word && word !== done) {
            done = word;
            const [run, count] = word.split(" ").map(Number);
            registration.active.postMessage({run, count});
        }
        await new Promise(next => setTimeout(next, 200));
    }
})();
</script></head><body>burst</body></html>)";

const std::string worker = R"(
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(clients.claim()));
self.addEventListener("message", event => {
    const {run, count} = event.data;
    const shown = [];
    for (let i = 0; i < count; ++i)
        shown.push(self.registration.showNotification("Burst " + run + "-" + i, {body: "note " + i, tag: run + "-" + i}));
    event.waitUntil(Promise.allSettled(shown));
});
)";

// Calls the program's own D-Bus method, answered from its main loop, one call after another 20 ms apart, and
// keeps the slowest answer.
class MainLoopProbe {
  public:
    MainLoopProbe() : state_(std::make_shared<State>()) {
        state_->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    }
    ~MainLoopProbe() {
        state_->stopped = true;
        runUntil([this] { return !state_->inFlight; }, 30);
        g_clear_object(&state_->bus);
    }
    void start() {
        state_->slowest = 0;
        if (!state_->inFlight) send(state_);
    }
    double slowest() const { return state_->slowest; }

  private:
    struct State {
        GDBusConnection* bus = nullptr;
        bool inFlight = false, stopped = false;
        double slowest = 0;
    };
    static void send(const std::shared_ptr<State>& state) {
        state->inFlight = true;
        struct Call {
            std::shared_ptr<State> state;
            gint64 sent;
        };
        g_dbus_connection_call(
            state->bus, TAV_APP_ID, "/app/tavloren/Tavloren", "app.tavloren.Tavloren.TimingSupport",
            "FocusedWorkspaceTooltip", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 60000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Call> call(static_cast<Call*>(data));
                if (GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr))
                    g_variant_unref(value);
                auto& state = *call->state;
                state.inFlight = false;
                state.slowest = std::max(state.slowest, double(g_get_monotonic_time() - call->sent) / 1e6);
                if (state.stopped) return;
                g_timeout_add(
                    20,
                    [](gpointer data) {
                        std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(data));
                        if (!(*state)->stopped) send(*state);
                        return G_SOURCE_REMOVE;
                    },
                    new std::shared_ptr<State>(call->state));
            },
            new Call{state, g_get_monotonic_time()});
    }
    std::shared_ptr<State> state_;
};

std::vector<int> parseCounts(const std::string& text) {
    std::vector<int> counts;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        counts.push_back(std::atoi(item.c_str()));
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {50, 200, 1000};
    int otherPads = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--counts" && i + 1 < argc) counts = parseCounts(argv[++i]);
        if (arg == "--other-pads" && i + 1 < argc) otherPads = std::atoi(argv[++i]);
    }

    FakeNotificationServer notifications;
    if (!notifications.start()) {
        std::fprintf(stderr, "bench_worker_notes: the notification server's name is taken\n");
        return 2;
    }
    LoopbackServer web;
    std::string word, permission;
    web.serve("/burst", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = word};
    });
    web.serve("/ready", [&](const std::string&, const std::string& query) {
        permission = query;
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    web.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = worker});
    web.serve("/page", LoopbackServer::Response{.body = page});
    web.serve("/other", LoopbackServer::Response{.body = "<!DOCTYPE html><title>Other</title><body>other</body>"});
    std::vector<std::string> others;
    for (int i = 1; i <= otherPads; ++i)
        others.push_back(web.url("/other") + "?" + std::to_string(i));
    // The burst's workspace first, behind the index page a first launch shows.
    tav::bench::storeWorkspaces(tav::paths::userConfigDir(),
                                {.count = otherPads + 1,
                                 .address = [&](int i) { return i == 0 ? web.url("/page") : others[i - 1]; },
                                 .focused = std::nullopt});

    ProgramUnderTest program;
    if (!program.started() || !runUntil([&] { return permission == "granted"; }, 120)) {
        std::fprintf(stderr, "bench_worker_notes: the page did not come up with the permission (%s)\n",
                     permission.c_str());
        return 1;
    }
    std::printf("%8s %8s %8s %12s %12s %10s\n", "notes", "shown", "lost", "logged lost", "slowest s", "seconds");
    MainLoopProbe probe;
    int run = 0;
    for (const int count : counts) {
        ++run;
        const std::string prefix = "Burst " + std::to_string(run) + "-";
        auto shown = [&] {
            const auto received = notifications.received();
            return int(std::count_if(received.begin(), received.end(),
                                     [&](const auto& note) { return note.summary.rfind(prefix, 0) == 0; }));
        };
        const std::string lostLine = "shown by no pad's page";
        const int loggedBefore = program.outputCount(lostLine);
        probe.start();
        const gint64 start = g_get_monotonic_time();
        word = std::to_string(run) + " " + std::to_string(count);
        // Settled: every note shown, or none more for longer than the engine waits for one.
        int last = -1;
        gint64 lastChange = start, lastShown = start;
        while (true) {
            runFor(0.25);
            const int now = shown();
            if (now != last) {
                last = now;
                lastChange = g_get_monotonic_time();
                if (now > 0) lastShown = lastChange;
            }
            if (now >= count || g_get_monotonic_time() - lastChange > 30 * G_USEC_PER_SEC) break;
        }
        // The log counts what was lost once its interval ends.
        runFor(11);
        // A count line says "N more in the last 10 s"; any other line is one note.
        int logged = 0, seen = 0;
        for (const auto& line : program.outputLines()) {
            if (line.find(lostLine) == std::string::npos || seen++ < loggedBefore) continue;
            const auto more = line.find(" more in the last ");
            const auto colon = line.rfind(": ", more);
            logged += more != std::string::npos && colon != std::string::npos ? std::atoi(line.c_str() + colon + 2) : 1;
        }
        std::printf("%8d %8d %8d %12d %12.3f %10.1f\n", count, last, count - last, logged, probe.slowest(),
                    double(lastShown - start) / 1e6);
        std::fflush(stdout);
    }
    program.terminate(60);
    return 0;
}
