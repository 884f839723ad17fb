// A flood of page notes: the program's parts made as the program makes them, over five workspaces whose
// loopback pages each raise 50 notes a second through the engine's notification road (new Notification) for
// 20 seconds while the first workspace's pad is in, with its sidebar, against a notification server of the
// benchmark's that answers at once. It prints
//   raised   the notes the pages made,
//   stored   the notes the store took (it keeps a workspace's newest 500; older ones make room),
//   slowest  the slowest answer of the main loop to a call another thread makes every 20 ms from the flood on
//            (the call waits its turn at the priority of a D-Bus method call),
//   mean     the mean of those answers, and how many there were,
//   load     the machine's load average over the last minute at the start and at the end.
// Run it under an X server and a session bus (benchmarks/note-flood.sh does):
//   bench_note_flood [--workspaces 5] [--rate 50] [--seconds 20]
#include "StoredWorkspaces.hpp"
#include "app/Program.hpp"
#include "platform/Paths.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

using namespace tav;
using namespace tav::test;

namespace {

// The page waits for the benchmark's word, then raises `rate` notes a second for `seconds` seconds, catching
// up after a late timer so the rate holds on a loaded machine, and tells how many it raised.
std::string page(int rate, int seconds) {
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Flood</title><script>
const rate = )" +
           std::to_string(rate) + ", seconds = " + std::to_string(seconds) + R"(;
const workspace = location.search.slice(1);
(async () => {
    for (;;) {
        const word = await (await fetch("/go?" + Notification.permission + "&" + workspace)).text();
        if (word === "go") break;
        await new Promise(next => setTimeout(next, 200));
    }
    const start = performance.now(), total = rate * seconds;
    let raised = 0;
    window.kept = [];
    await new Promise(done => {
        const tick = setInterval(() => {
            const due = Math.min(total, Math.floor((performance.now() - start) * rate / 1000));
            for (; raised < due; ++raised)
                new Notification("Flood " + workspace + "-" + raised, {body: "note " + raised});
            if (raised >= total) {
                clearInterval(tick);
                done();
            }
        }, 1000 / rate);
    });
    await fetch("/done?" + workspace + "=" + raised);
})();
</script></head><body>flood</body></html>)";
}

// Another thread asks the main loop to run a call, waits for it, and asks again 20 ms later.
class MainLoopProbe {
  public:
    void start() {
        thread_ = std::thread([this] { run(); });
    }
    void stop() {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
    }
    double slowest() const { return slowest_; }
    double mean() const { return answers_ ? total_ / answers_ : 0; }
    int answers() const { return answers_; }

  private:
    struct Call {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
    };
    void run() {
        while (!stopped_) {
            Call call;
            const auto sent = std::chrono::steady_clock::now();
            g_main_context_invoke_full(
                nullptr, G_PRIORITY_DEFAULT,
                [](gpointer data) {
                    auto* call = static_cast<Call*>(data);
                    std::lock_guard lock(call->mutex);
                    call->done = true;
                    call->answered.notify_one();
                    return G_SOURCE_REMOVE;
                },
                &call, nullptr);
            {
                std::unique_lock lock(call.mutex);
                call.answered.wait(lock, [&] { return call.done; });
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
            slowest_ = std::max(slowest_, seconds);
            total_ += seconds;
            ++answers_;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::thread thread_;
    std::atomic<bool> stopped_{false};
    double slowest_ = 0, total_ = 0;
    int answers_ = 0;
};

double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

int flood(int workspaces, int rate, int seconds) {
    FakeNotificationServer notifications;
    if (!notifications.start()) {
        std::fprintf(stderr, "bench_note_flood: the notification server's name is taken\n");
        return 2;
    }
    LoopbackServer web;
    bool go = false;
    std::set<std::string> granted;
    std::map<std::string, int> raised;
    web.serve("/go", [&](const std::string&, const std::string& query) {
        if (query.rfind("granted&", 0) == 0) granted.insert(query.substr(8));
        return LoopbackServer::Response{.contentType = "text/plain", .body = go ? "go" : "wait"};
    });
    web.serve("/done", [&](const std::string&, const std::string& query) {
        const auto equals = query.find('=');
        if (equals != std::string::npos) raised[query.substr(0, equals)] = std::atoi(query.c_str() + equals + 1);
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    web.serve("/page", LoopbackServer::Response{.body = page(rate, seconds)});
    bench::storeWorkspaces(paths::userConfigDir(), {.count = workspaces, .address = [base = web.url("/page")](int i) {
                                                        return base + "?" + std::to_string(i);
                                                    }});

    int status = 0;
    {
        Program program([] {}, 0);
        int stored = 0;
        program.notes.signalNotesChanged().connect(
            [&](const std::string&, const NotificationStore::NotesChange& change) {
                if (change.kind == NotificationStore::NotesChange::Kind::added) ++stored;
            });
        program.startup.start();
        // Every page polls with the permission granted once it has loaded.
        if (!runUntil([&] { return int(granted.size()) >= workspaces; }, 180)) {
            std::fprintf(stderr, "bench_note_flood: not every page came up with the permission\n");
            status = 1;
        } else {
            // The user looks at one of them, as with the pads out the sidebar has nothing to draw.
            program.slides.slideInCurrentWorkspace();
            runFor(3);
            const double loadBefore = loadAverage();
            MainLoopProbe probe;
            probe.start();
            go = true;
            const auto everyPage = [&] { return int(raised.size()) >= workspaces; };
            const bool finished = runUntil(everyPage, seconds + 120);
            int total = 0;
            for (const auto& [workspace, count] : raised)
                total += count;
            // Settled: every raised note stored, or none more for a while.
            for (int last = -1; stored < total && stored != last;) {
                last = stored;
                runFor(5);
            }
            probe.stop();
            std::printf("%10s %4s %4s %8s %8s %10s %9s %7s %11s\n", "workspaces", "rate", "s", "raised", "stored",
                        "slowest s", "mean ms", "answers", "load");
            std::printf("%10d %4d %4d %8d %8d %10.3f %9.1f %7d %5.1f-%-5.1f\n", workspaces, rate, seconds, total,
                        stored, probe.slowest(), probe.mean() * 1000, probe.answers(), loadBefore, loadAverage());
            std::fflush(stdout);
            status = finished && stored == total ? 0 : 1;
        }
        program.startup.terminate();
        program.sidebar.shutdown();
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    int workspaces = 5, rate = 50, seconds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (arg == "--workspaces") workspaces = value;
        if (arg == "--rate") rate = value;
        if (arg == "--seconds") seconds = value;
    }
    // Settings and website data of this run only.
    const std::string root = std::string(g_get_tmp_dir()) + "/bench-note-flood-" + std::to_string(getpid());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(folder, (root + "/" + folder).c_str(), 1);
    gdk_set_allowed_backends("x11");
    gtk_init(&argc, &argv);
    Gtk::Main::init_gtkmm_internals();
    const int status = flood(workspaces, rate, seconds);
    const std::string remove = "rm -rf '" + root + "'";
    return std::system(remove.c_str()) == 0 ? status : 1;
}
