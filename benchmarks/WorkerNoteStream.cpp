// A service worker that shows notes by itself at a steady rate while another pad's page spins for ever: the real
// program over two workspaces, the first on a loopback page that asks its worker for `rate` notes a second,
// the second on a page that never returns from a loop once loaded, against a notification server of the
// benchmark's that answers at once. Every 15 seconds it prints
//   asked     the notes the page asked its worker for so far (told each hundred),
//   shown     the notes that reached the desktop,
//   rss MiB   the program's resident memory;
// at the end, the notes still waiting (those the quit drops) and the program's lines on the notes it stopped
// waiting for. --tag one gives every note the same tag, as a chat's notes of one room have; --close has the
// worker close each note as soon as it is shown, so no page lists it; --body N adds N characters to each body.
// Run it under an X server and a session bus (benchmarks/worker-note-stream.sh does):
//   bench_worker_note_stream [--rate 20] [--seconds 120] [--tag each|one] [--close] [--body 0] [--no-spin]
#include "StoredWorkspaces.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include "platform/Paths.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace tav::test;

namespace {

// The page registers the worker, then on the benchmark's word asks it for a note every 1/rate seconds,
// catching up after a late timer, and tells each hundred.
std::string page(int rate, bool oneTag, int bodyBytes) {
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Stream</title><script>
const rate = )" +
           std::to_string(rate) + ", oneTag = " + (oneTag ? "true" : "false") + ", padding = \"x\".repeat(" +
           std::to_string(bodyBytes) + R"();
(async () => {
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    while ((await (await fetch("/go?" + Notification.permission)).text()) !== "go")
        await new Promise(next => setTimeout(next, 200));
    const start = performance.now();
    let asked = 0;
    setInterval(() => {
        const due = Math.floor((performance.now() - start) * rate / 1000);
        for (; asked < due; ++asked) {
            registration.active.postMessage({title: "Stream " + asked, body: "note " + asked + padding,
                                             tag: oneTag ? "room" : "note-" + asked});
            if (asked % 100 == 99) fetch("/asked?" + (asked + 1));
        }
    }, 1000 / rate);
})();
</script></head><body>stream</body></html>)";
}

std::string worker(bool close) {
    return R"(
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(clients.claim()));
const close = )" +
           std::string(close ? "true" : "false") +
           R"(;
self.addEventListener("message", event => event.waitUntil(
    self.registration.showNotification(event.data.title, {body: event.data.body, tag: event.data.tag})
        .then(() => close && self.registration.getNotifications({tag: event.data.tag}))
        .then(shown => shown && shown.forEach(note => note.close()))));
)";
}

// Says it is about to spin, then never returns to its event loop.
const std::string spinning = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Spin</title><script>
addEventListener("load", () => setTimeout(() => {
    const told = new XMLHttpRequest();
    told.open("GET", "/spinning", false);
    told.send();
    for (;;) {}
}, 500));
</script></head><body>spin</body></html>)";

long residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    int rate = 20, seconds = 120;
    int bodyBytes = 0;
    bool oneTag = false, spin = true, close = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rate" && i + 1 < argc) rate = std::atoi(argv[++i]);
        if (arg == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
        if (arg == "--tag" && i + 1 < argc) oneTag = std::string(argv[++i]) == "one";
        if (arg == "--body" && i + 1 < argc) bodyBytes = std::atoi(argv[++i]);
        if (arg == "--no-spin") spin = false;
        if (arg == "--close") close = true;
    }

    FakeNotificationServer notifications;
    if (!notifications.start()) {
        std::fprintf(stderr, "bench_worker_note_stream: the notification server's name is taken\n");
        return 2;
    }
    LoopbackServer web;
    std::string permission;
    bool go = false;
    int asked = 0;
    web.serve("/go", [&](const std::string&, const std::string& query) {
        permission = query;
        return LoopbackServer::Response{.contentType = "text/plain", .body = go ? "go" : "wait"};
    });
    web.serve("/asked", [&](const std::string&, const std::string& query) {
        asked = std::atoi(query.c_str());
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    web.serve("/spinning", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = worker(close)});
    web.serve("/page", LoopbackServer::Response{.body = page(rate, oneTag, bodyBytes)});
    web.serve("/spin", LoopbackServer::Response{.body = spin ? spinning : "<!DOCTYPE html><title>Calm</title>"});
    tav::bench::storeWorkspaces(
        tav::paths::userConfigDir(),
        {.count = 2, .address = [&](int i) { return web.url(i == 0 ? "/page" : "/spin"); }, .focused = std::nullopt});

    ProgramUnderTest program;
    if (!program.started() || !runUntil([&] { return permission == "granted"; }, 120)) {
        std::fprintf(stderr, "bench_worker_note_stream: the page did not come up with the permission (%s)\n",
                     permission.c_str());
        return 1;
    }
    if (spin && !runUntil([&] { return web.hits("/spinning") > 0; }, 60)) {
        std::fprintf(stderr, "bench_worker_note_stream: the other page did not start spinning\n");
        return 1;
    }
    std::printf("rate %d a second, %s, %s\n", rate, oneTag ? "one tag" : "a tag each",
                spin ? "another pad's page spinning" : "no page spinning");
    std::printf("%8s %8s %8s %8s\n", "seconds", "asked", "shown", "rss MiB");
    std::printf("%8d %8d %8zu %8ld\n", 0, asked, notifications.received().size(), residentMiB(program.pid()));
    std::fflush(stdout);
    go = true;
    for (int at = 15; at <= seconds; at += 15) {
        runFor(15);
        std::printf("%8d %8d %8zu %8ld\n", at, asked, notifications.received().size(), residentMiB(program.pid()));
        std::fflush(stdout);
    }
    program.terminate(60);
    int waiting = 0;
    const std::string quitting = "Quitting drops ";
    for (const auto& line : program.outputLines()) {
        if (const auto at = line.find(quitting); at != std::string::npos)
            waiting = std::atoi(line.c_str() + at + quitting.size());
        if (line.find("Stopped waiting for") != std::string::npos || line.find("gave up") != std::string::npos)
            std::printf("log: %s\n", line.c_str());
    }
    std::printf("waiting at the quit: %d\n", waiting);
    return 0;
}
