// Keys typed into a page in the program's pad against the same page in a bare engine window
// (bench_bare_page), both on one X server: a text area over the whole page takes KEYS letters sent through
// XTest GAP ms apart. In the "keys" page nothing else happens; in the "requests" page every keydown also
// sends a small request, as chat clients report typing. A figure is the time from the first key sent to the
// page's last keydown (and, on the requests page, to the server receiving the last request), in ms.
// Per workspace count the program starts once over that many stored workspaces (the first focused and slid
// in) beside one bare window; each round types into the pad and the bare window in turn (the order turning
// each round), quiet and then with two busy loops per processor. Medians and the ratio pad/bare are printed
// with the one-minute load average beside each, and whether the pad is within 1.1 x bare + 20 ms; the memory
// of the program's and the bare window's process trees is printed once both have settled, and again after the
// typing (the pad's page then composites).
// Run it under an X server (benchmarks/key-latency.sh does):
//   bench_key_latency [--runs R] [--keys K] [--gap MS] [--workspaces 1,10] [--only quiet|busy] [--fresh]
//                     [--scheduling] PROGRAM BARE_PAGE
// --fresh starts the program and the bare window anew for every run and types as soon as the page has loaded:
// the page's first keyboard focus right after the start (no memory figures then).
// --scheduling prints, after each run, the CPU time and run-queue wait (ms) of each process of the program's
// or the bare window's tree, and of the X server, while the keys went in.
#include "ProcessTreeMemory.hpp"
#include "StoredWorkspaces.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tav;

namespace {

using tav::bench::parentOf;
using tav::bench::processTree;
using tav::bench::stopTree;
using tav::bench::storeWorkspaces;

// Each time its window gets the keyboard the page asks /ready for what to do ("MODE KEYS"), then says /armed;
// it posts /k?i=N per keydown in the requests mode and /done with every keydown's wall-clock time once the
// last key came.
constexpr const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>keys</title><style>
html, body { margin: 0; height: 100%; } textarea { position: fixed; inset: 0; width: 100%; height: 100%; font-size: 16px; }
</style></head><body><textarea id="t"></textarea><script>
const t = document.getElementById('t');
const target = location.pathname.split('/')[2];
let mode = null, keys = 0, stamps = [];
addEventListener('focus', () => {
  mode = null; stamps = []; t.value = ''; t.focus();
  fetch('/ready?' + target).then(r => r.text()).then(answer => {
    [mode, keys] = answer.split(' '); keys = +keys;
    fetch('/armed?' + target);
  });
});
t.addEventListener('keydown', () => {
  if (!mode) return;
  stamps.push(Date.now());
  if (mode === 'requests') fetch('/k?' + target + '&' + stamps.length, {method: 'POST', body: 'typing'});
  if (stamps.length === keys) { fetch('/done?' + target + '&' + stamps.join(',')); mode = null; }
});
fetch('/loaded?' + target);
</script></body></html>)";

double wallMs() { return double(g_get_real_time()) / 1000.0; }

double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double one = -1;
    file >> one;
    return one;
}

// What the page and the server saw, shared between the server's thread and the driver.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> loaded, armed;
    std::string mode = "keys";
    int keys = 40;
    std::map<std::string, std::vector<double>> requestTimes; // per target, arrival of /k in ms
    std::map<std::string, std::vector<double>> done;         // per target, keydown stamps
};

Seen seen;

void handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer) {
    const double at = wallMs();
    const char* rawQuery = g_uri_get_query(soup_server_message_get_uri(message));
    const std::string query = rawQuery ? rawQuery : "";
    const std::string target = query.substr(0, query.find('&'));
    const std::string rest = query.find('&') == std::string::npos ? "" : query.substr(query.find('&') + 1);
    const std::string what = path;
    std::string body;
    const char* type = "text/plain";
    {
        std::lock_guard lock(seen.mutex);
        if (what.starts_with("/t/")) {
            body = kPage;
            type = "text/html";
        } else if (what == "/loaded") {
            ++seen.loaded[target];
        } else if (what == "/ready") {
            body = seen.mode + " " + std::to_string(seen.keys);
        } else if (what == "/armed") {
            ++seen.armed[target];
        } else if (what == "/k") {
            seen.requestTimes[target].push_back(at);
        } else if (what == "/done") {
            std::vector<double> stamps;
            std::istringstream list(rest);
            for (std::string item; std::getline(list, item, ',');)
                stamps.push_back(std::atof(item.c_str()));
            seen.done[target] = stamps;
        } else {
            soup_server_message_set_status(message, 404, nullptr);
            return;
        }
    }
    seen.changed.notify_all();
    soup_server_message_set_response(message, type, SOUP_MEMORY_COPY, body.data(), body.size());
    soup_server_message_set_status(message, 200, nullptr);
}

// The server answers from a thread of its own, so typing on the driver's thread never holds it up.
int startServer() {
    std::mutex started;
    std::condition_variable ready;
    int port = 0;
    std::thread([&] {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        SoupServer* server = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(server, "/", handle, nullptr, nullptr);
        soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
        GSList* uris = soup_server_get_uris(server);
        {
            std::lock_guard lock(started);
            port = g_uri_get_port(static_cast<GUri*>(uris->data));
        }
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        ready.notify_all();
        GMainLoop* loop = g_main_loop_new(context, FALSE);
        g_main_loop_run(loop);
    }).detach();
    std::unique_lock lock(started);
    ready.wait(lock, [&] { return port != 0; });
    return port;
}

template <typename Condition> bool waitFor(double seconds, Condition condition) {
    std::unique_lock lock(seen.mutex);
    return seen.changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return condition(); });
}

void removeFolder(const std::string& folder) {
    const std::string removal = "rm -rf '" + folder + "'";
    if (std::system(removal.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder.c_str());
}

std::string makeTemporaryFolder() {
    std::string pattern = std::string(g_get_tmp_dir()) + "/tav-key-latency.XXXXXX";
    return g_mkdtemp(pattern.data()) ? pattern : std::string();
}

pid_t spawn(const std::vector<std::string>& args, gchar** environment) {
    std::vector<gchar*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<gchar*>(arg.c_str()));
    argv.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), environment,
                       GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, &pid, &error)) {
        std::fprintf(stderr, "cannot start %s: %s\n", args[0].c_str(), error->message);
        std::exit(1);
    }
    return pid;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

pid_t windowPid(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32 && count == 1) pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

bool inTree(pid_t pid, pid_t root) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parentOf(pid))
        if (pid == root) return true;
    return false;
}

struct Box {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest viewable top-level window of the process tree, in root coordinates.
std::optional<Box> windowOf(Display* display, pid_t root) {
    const Window screenRoot = DefaultRootWindow(display);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    std::optional<Box> best;
    std::vector<Window> pending{screenRoot};
    // Two levels: the window manager's frames and the clients inside them.
    for (int depth = 0; depth < 3 && !pending.empty(); ++depth) {
        std::vector<Window> next;
        for (Window parent : pending) {
            Window rootReturn = 0, parentReturn = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count) || !children) continue;
            for (unsigned int i = 0; i < count; ++i) {
                next.push_back(children[i]);
                const pid_t owner = windowPid(display, children[i], wmPid);
                if (owner <= 0 || !inTree(owner, root)) continue;
                XWindowAttributes attributes{};
                if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                    continue;
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates(display, children[i], screenRoot, 0, 0, &x, &y, &child);
                if (!best || attributes.width * attributes.height > best->width * best->height)
                    best = Box{children[i], x, y, attributes.width, attributes.height};
            }
            XFree(children);
        }
        pending = std::move(next);
    }
    return best;
}

void sleepUntil(double ms) {
    const gint64 target = gint64(ms * 1000.0);
    while (true) {
        const gint64 left = target - g_get_real_time();
        if (left <= 0) return;
        g_usleep(gulong(left));
    }
}

// CPU time and run-queue wait of every thread of a process, in ms, from the scheduler's statistics.
struct Scheduled {
    std::string name;
    double cpu = 0, waited = 0;
};

// The X server this driver runs under: a child named Xvfb of one of the driver's ancestors.
pid_t xServer() {
    static const pid_t server = [] {
        std::vector<pid_t> ancestors;
        for (pid_t pid = getppid(); pid > 1 && ancestors.size() < 6; pid = parentOf(pid))
            ancestors.push_back(pid);
        for (pid_t ancestor : ancestors)
            for (pid_t pid : processTree(ancestor)) {
                std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
                std::string name;
                std::getline(comm, name);
                if (name == "Xvfb") return pid;
            }
        return pid_t(-1);
    }();
    return server;
}

std::map<pid_t, Scheduled> scheduledTree(pid_t root) {
    std::map<pid_t, Scheduled> tree;
    std::vector<pid_t> pids = processTree(root);
    if (xServer() > 0) pids.push_back(xServer());
    for (pid_t pid : pids) {
        Scheduled entry;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::getline(comm, entry.name);
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        if (GDir* dir = g_dir_open(tasks.c_str(), 0, nullptr)) {
            while (const char* task = g_dir_read_name(dir)) {
                std::ifstream stat(tasks + "/" + task + "/schedstat");
                double cpu = 0, waited = 0;
                if (stat >> cpu >> waited) {
                    entry.cpu += cpu / 1e6;
                    entry.waited += waited / 1e6;
                }
            }
            g_dir_close(dir);
        }
        tree[pid] = entry;
    }
    return tree;
}

std::string schedulingSince(const std::map<pid_t, Scheduled>& before, pid_t root) {
    std::string text;
    for (const auto& [pid, now] : scheduledTree(root)) {
        const auto it = before.find(pid);
        const double cpu = now.cpu - (it == before.end() ? 0 : it->second.cpu);
        const double waited = now.waited - (it == before.end() ? 0 : it->second.waited);
        if (cpu < 1 && waited < 1) continue;
        char line[160];
        std::snprintf(line, sizeof line, "  %s/%d cpu %.0f wait %.0f", now.name.c_str(), pid, cpu, waited);
        text += line;
    }
    return text;
}

struct Figures {
    double keydown = -1; // first key sent to the page's last keydown
    double request = -1; // first key sent to the server's last typing request
    double load = -1;
    std::string scheduling;
};

struct Driver {
    Display* display = nullptr;
    int keys = 40;
    double gapMs = 20;
    bool scheduling = false;

    // The pad takes the keyboard as a user gives it, with a click; a click in the bare window would be a click
    // outside the pad, which slides it out, so that window is handed the keyboard directly.
    void focus(const Box& box, bool click) {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        g_usleep(200000);
        if (click) {
            XTestFakeMotionEvent(display, -1, box.x + box.width / 2, box.y + box.height / 2, 0);
            XTestFakeButtonEvent(display, 1, True, 0);
            XTestFakeButtonEvent(display, 1, False, 0);
        } else {
            XSetInputFocus(display, box.window, RevertToPointerRoot, CurrentTime);
        }
        XFlush(display);
    }

    // One run: a click arms the page, then the keys. Empty when the page did not take them all in time.
    std::optional<Figures> type(const std::string& target, const Box& box, bool click, const std::string& mode,
                                pid_t tree) {
        {
            std::lock_guard lock(seen.mutex);
            seen.mode = mode;
            seen.keys = keys;
            seen.done.erase(target);
            seen.requestTimes.erase(target);
        }
        bool armed = false;
        for (int attempt = 0; attempt < 10 && !armed; ++attempt) {
            int before = 0;
            {
                std::lock_guard lock(seen.mutex);
                before = seen.armed[target];
            }
            focus(box, click);
            armed = waitFor(3, [&] { return seen.armed[target] > before; });
        }
        if (!armed) {
            std::fprintf(stderr, "%s: the page never took the keyboard\n", target.c_str());
            return std::nullopt;
        }
        g_usleep(300000);
        Figures figures;
        figures.load = loadAverage();
        const auto before = scheduling ? scheduledTree(tree) : std::map<pid_t, Scheduled>{};
        const double first = wallMs();
        for (int i = 0; i < keys; ++i) {
            sleepUntil(first + i * gapMs);
            const KeyCode code = XKeysymToKeycode(display, XK_a + i % 26);
            XTestFakeKeyEvent(display, code, True, 0);
            XTestFakeKeyEvent(display, code, False, 0);
            XFlush(display);
        }
        const bool done = waitFor(30, [&] {
            return seen.done.count(target) && (mode != "requests" || int(seen.requestTimes[target].size()) >= keys);
        });
        if (!done) {
            std::lock_guard lock(seen.mutex);
            std::fprintf(stderr, "%s: keys lost (%zu typing requests)\n", target.c_str(),
                         seen.requestTimes[target].size());
            return std::nullopt;
        }
        if (scheduling) figures.scheduling = schedulingSince(before, tree);
        std::lock_guard lock(seen.mutex);
        figures.keydown = seen.done[target].back() - first;
        if (mode == "requests") figures.request = seen.requestTimes[target].back() - first;
        return figures;
    }
};

double median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::vector<pid_t> startBusyLoops() {
    std::vector<pid_t> loops;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < 2 * processors; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (pid > 0) loops.push_back(pid);
    }
    return loops;
}

void stopBusyLoops(std::vector<pid_t>& loops) {
    for (pid_t pid : loops)
        kill(pid, SIGKILL);
    for (pid_t pid : loops)
        waitpid(pid, nullptr, 0);
    loops.clear();
}

std::vector<pid_t> busyLoops;
void stopLoopsAtExit(int) {
    for (pid_t pid : busyLoops)
        kill(pid, SIGKILL);
    _exit(130);
}

struct Row {
    int count;
    std::string load, mode;
    std::vector<Figures> pad, bare;
};

// One run's figures into its row, and a line of them (or of the loss); whether it had figures.
bool record(Row& row, bool pad, int run, const std::optional<Figures>& figures, bool scheduling, const char* kind) {
    const char* who = pad ? "pad" : "bare";
    if (!figures) {
        std::fprintf(stderr, "W=%d %s %s %s: %srun %d lost keys\n", row.count, row.load.c_str(), row.mode.c_str(), who,
                     kind, run);
        return false;
    }
    (pad ? row.pad : row.bare).push_back(*figures);
    std::printf("W=%-2d %-5s %-8s %-4s %srun %d  keydown %6.0f  request %6.0f  load %5.2f\n", row.count,
                row.load.c_str(), row.mode.c_str(), who, kind, run, figures->keydown, figures->request, figures->load);
    if (scheduling) std::printf("%s\n", figures->scheduling.c_str());
    std::fflush(stdout);
    return true;
}

// Starts PROGRAM (or the bare window) and waits until its page loaded and its window shows; -1 when it did not.
pid_t startAndFind(const std::vector<std::string>& args, const std::string& target, gchar** environment,
                   Display* display, Box& box) {
    int before = 0;
    {
        std::lock_guard lock(seen.mutex);
        before = seen.loaded[target];
    }
    const pid_t pid = spawn(args, environment);
    std::optional<Box> found;
    if (waitFor(120, [&] { return seen.loaded[target] > before; }))
        for (int i = 0; i < 400 && !found; ++i) {
            found = windowOf(display, pid);
            if (!found) g_usleep(25000);
        }
    if (!found) {
        std::fprintf(stderr, "%s: no window with its page loaded\n", target.c_str());
        stopTree(pid, 5);
        return -1;
    }
    box = *found;
    return pid;
}

// Each run starts the program (or the bare window) anew and types as soon as its page has loaded, so the keys
// meet a page that gets the keyboard for the first time right after the start, busy loops already running.
bool typeRightAfterStart(Driver& driver, int count, const std::vector<std::string>& loads, int runs,
                         const std::vector<std::string>& programs, const std::string& base, gchar** environment,
                         std::vector<Row>& rows) {
    Box padBox{0, 20, 20, 525, 700};
    for (const auto& load : loads) {
        if (load == "busy") {
            busyLoops = startBusyLoops();
            g_usleep(1000000);
        }
        for (const std::string mode : {"keys", "requests"}) {
            Row row{count, load, mode, {}, {}};
            for (int r = 0; r < runs; ++r)
                for (int k = 0; k < 2; ++k) {
                    const bool pad = (k == 0) == (r % 2 == 0);
                    Box box;
                    const pid_t pid = pad ? startAndFind({programs[0]}, "pad0", environment, driver.display, box)
                                          : startAndFind({programs[1], base + "/t/bare", "20", std::to_string(padBox.y),
                                                          std::to_string(padBox.width), std::to_string(padBox.height)},
                                                         "bare", environment, driver.display, box);
                    if (pid < 0) {
                        stopBusyLoops(busyLoops);
                        return false;
                    }
                    if (pad) padBox = box;
                    const auto figures = driver.type(pad ? "pad0" : "bare", box, pad, mode, pid);
                    stopTree(pid, 5);
                    record(row, pad, r + 1, figures, driver.scheduling, "fresh ");
                }
            rows.push_back(std::move(row));
        }
        stopBusyLoops(busyLoops);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 7;
    bool fresh = false;
    std::vector<int> counts{1, 10};
    std::vector<std::string> loads{"quiet", "busy"};
    Driver driver;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--keys" && i + 1 < argc) {
            driver.keys = std::clamp(std::atoi(argv[++i]), 2, 500);
        } else if (arg == "--gap" && i + 1 < argc) {
            driver.gapMs = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--fresh") {
            fresh = true;
        } else if (arg == "--scheduling") {
            driver.scheduling = true;
        } else if (arg == "--only" && i + 1 < argc) {
            loads = {argv[++i]};
        } else if (arg == "--workspaces" && i + 1 < argc) {
            counts.clear();
            std::istringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (std::atoi(item.c_str()) > 0) counts.push_back(std::atoi(item.c_str()));
        } else {
            programs.push_back(arg);
        }
    }
    if (programs.size() != 2 || counts.empty()) {
        std::fprintf(stderr,
                     "usage: %s [--runs R] [--keys K] [--gap MS] [--workspaces 1,10] [--only quiet|busy] [--fresh] "
                     "[--scheduling] PROGRAM BARE_PAGE\n",
                     argv[0]);
        return 2;
    }
    driver.display = XOpenDisplay(nullptr);
    if (!driver.display) {
        std::fprintf(stderr, "no X display: run it under tests/gui/run-under-x\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    signal(SIGINT, stopLoopsAtExit);
    signal(SIGTERM, stopLoopsAtExit);
    const int port = startServer();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    std::vector<Row> rows;
    for (int count : counts) {
        const std::string root = makeTemporaryFolder();
        const std::string config = root + "/config", data = root + "/data", cache = root + "/cache";
        for (const auto& folder : {config, data, cache})
            g_mkdir_with_parents(folder.c_str(), 0700);
        storeWorkspaces(config, {.count = count, .address = [port](int i) {
                                     return "http://127.0.0.1:" + std::to_string(port) + "/t/pad" + std::to_string(i);
                                 }});
        gchar** environment = g_get_environ();
        environment = g_environ_setenv(environment, "XDG_CONFIG_HOME", config.c_str(), TRUE);
        environment = g_environ_setenv(environment, "XDG_DATA_HOME", data.c_str(), TRUE);
        environment = g_environ_setenv(environment, "XDG_CACHE_HOME", cache.c_str(), TRUE);
        if (fresh) {
            const bool typed = typeRightAfterStart(driver, count, loads, runs, programs, base, environment, rows);
            g_strfreev(environment);
            removeFolder(root);
            if (!typed) return 1;
            continue;
        }
        const pid_t program = spawn({programs[0]}, environment);
        if (!waitFor(120, [&] { return seen.loaded["pad0"] > 0; })) {
            std::fprintf(stderr, "the pad's page never loaded\n");
            stopTree(program, 5);
            return 1;
        }
        std::optional<Box> padBox;
        for (int i = 0; i < 200 && !padBox; ++i) {
            padBox = windowOf(driver.display, program);
            if (!padBox) g_usleep(50000);
        }
        if (!padBox) {
            std::fprintf(stderr, "no pad window\n");
            stopTree(program, 5);
            return 1;
        }
        // The bare window beside the pad, at the pad's size, so both draw as many pixels per key.
        const pid_t bare = spawn({programs[1], base + "/t/bare", "20", std::to_string(padBox->y),
                                  std::to_string(padBox->width), std::to_string(padBox->height)},
                                 environment);
        g_strfreev(environment);
        std::optional<Box> bareBox;
        if (waitFor(60, [&] { return seen.loaded["bare"] > 0; }))
            for (int i = 0; i < 200 && !bareBox; ++i) {
                bareBox = windowOf(driver.display, bare);
                if (!bareBox) g_usleep(50000);
            }
        if (!bareBox) {
            std::fprintf(stderr, "no bare window\n");
            stopTree(bare, 5);
            stopTree(program, 5);
            return 1;
        }
        // Every workspace's page loaded, then a pause for the start-up to settle.
        waitFor(60, [&] { return int(seen.loaded.size()) >= count + 1; });
        g_usleep(2000000);
        padBox = windowOf(driver.display, program).value_or(*padBox);
        const auto programMemory = tav::bench::ProcessTreeMemory::of(program);
        const auto bareMemory = tav::bench::ProcessTreeMemory::of(bare);
        std::printf("W=%-2d memory: program %s; bare window %s\n", count, programMemory.summary().c_str(),
                    bareMemory.summary().c_str());

        for (const auto& load : loads) {
            if (load == "busy") {
                busyLoops = startBusyLoops();
                g_usleep(1000000);
            }
            for (const std::string mode : {"keys", "requests"}) {
                Row row{count, load, mode, {}, {}};
                for (int r = 0; r < runs; ++r) {
                    for (int k = 0; k < 2; ++k) {
                        const bool pad = (k == 0) == (r % 2 == 0);
                        const auto figures = pad ? driver.type("pad0", *padBox, true, mode, program)
                                                 : driver.type("bare", *bareBox, false, mode, bare);
                        if (!record(row, pad, r + 1, figures, driver.scheduling, "")) continue;
                        g_usleep(400000);
                    }
                }
                rows.push_back(std::move(row));
            }
            stopBusyLoops(busyLoops);
        }
        // The pad's page now has had a text field with the keyboard, and its web process composites.
        g_usleep(2000000);
        std::printf("W=%-2d memory after typing: program %s; bare window %s\n", count,
                    tav::bench::ProcessTreeMemory::of(program).summary().c_str(),
                    tav::bench::ProcessTreeMemory::of(bare).summary().c_str());
        stopTree(bare, 5);
        stopTree(program, 5);
        removeFolder(root);
    }

    std::printf("\n%d keys %.0f ms apart; medians of %d runs, ms from the first key sent to the page's last keydown "
                "(keydown) and to the server's last typing request (request); load = 1-minute load average\n",
                driver.keys, driver.gapMs, runs);
    std::printf("%-3s %-5s %-8s %-8s %8s %8s %6s %6s  %s\n", "W", "load", "page", "figure", "pad", "bare", "ratio",
                "load", "pad <= 1.1 x bare + 20");
    bool allMet = true;
    for (const auto& row : rows) {
        for (const bool request : {false, true}) {
            if (request && row.mode != "requests") continue;
            std::vector<double> pad, bare, load;
            for (const auto& f : row.pad) {
                pad.push_back(request ? f.request : f.keydown);
                load.push_back(f.load);
            }
            for (const auto& f : row.bare) {
                bare.push_back(request ? f.request : f.keydown);
                load.push_back(f.load);
            }
            const double p = median(pad), b = median(bare);
            const bool met = p > 0 && b > 0 && p <= 1.1 * b + 20;
            allMet = allMet && met;
            std::printf("%-3d %-5s %-8s %-8s %8.0f %8.0f %6.2f %6.2f  %s\n", row.count, row.load.c_str(),
                        row.mode.c_str(), request ? "request" : "keydown", p, b, p > 0 && b > 0 ? p / b : -1.0,
                        median(load), met ? "yes" : "NO");
        }
    }
    std::printf("target %s\n", allMet ? "met" : "missed");
    XCloseDisplay(driver.display);
    return 0;
}
