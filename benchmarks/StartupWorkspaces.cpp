// Start-up with N stored workspaces: the real program is launched over N workspaces on loopback pages, the
// last one in the sidebar focused, and timed from process start to
//   web     the first web process of the program started (from /proc, 10 ms steps),
//   answered  the first D-Bus call to the program's application object answered (what a second launch waits
//           for before it hands its address over), asked as soon as the program holds its name,
//   asked   the focused page requested from the server,
//   shown   the focused page on screen (its green fills a pixel of the middle row),
//   all     every page requested,
//   stored  with --open: from the address handed over (as a second launch does, once the program holds its
//           name) to the new workspace in the stored pads file.
// One or two builds are run in turn (A B, then B A, ...) for each N, each run with fresh settings folders once
// the last run's processes are gone, and the medians printed with the ratio B/A. Run it under an X server
// (benchmarks/startup-workspaces.sh does):
//   bench_startup_workspaces [--runs R] [--counts 1,5,10,50] [--private] [--until-shown] [--open]
//                            PROGRAM_A [PROGRAM_B]
// --private stores every workspace in private mode (a website data manager of its own).
// --until-shown ends each run once the focused page is on screen (no "all"): more runs in the same time.
// --open hands an address to the starting program and times it until stored; the run ends then.
#include "ProcessTreeMemory.hpp"
#include "StoredWorkspaces.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gio/gio.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tav;

namespace {

using tav::bench::processTree;
using tav::bench::stopTree;
using tav::bench::storeWorkspaces;

constexpr double kBoundSeconds = 180;
constexpr unsigned long kShownPixel = 0x00c800;
constexpr const char* kOpenedAddress = "tavloren://opened.test/x";
constexpr const char* kOpenedDomain = "\"opened.test\"";

double monotonicSeconds() { return double(g_get_monotonic_time()) / 1e6; }

double bootSeconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Server {
    SoupServer* soup = nullptr;
    std::string base;
    std::string focusedPath;
    std::map<std::string, double> firstAsked;
};

void servePage(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
    auto* server = static_cast<Server*>(data);
    server->firstAsked.try_emplace(path, monotonicSeconds());
    const bool focused = server->focusedPath == path;
    const std::string page =
        std::string("<!DOCTYPE html><html><head><title>") + path +
        "</title></head><body style=\"margin:0;height:100vh;background:" + (focused ? "#00c800" : "#808080") +
        "\"><p>" + path + "</p></body></html>";
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, page.data(), page.size());
    soup_server_message_set_status(message, 200, nullptr);
}

// Seconds since boot at which the process started.
double startedAt(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // Fields 3 to 21, then the start time (22).
    for (int i = 3; i <= 21; ++i)
        rest >> field;
    unsigned long long ticks = 0;
    rest >> ticks;
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

std::string nameOf(int pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The boot time at which the first web process below `root` started; -1 when there is none.
double firstWebProcess(int root) {
    double first = -1;
    for (int pid : processTree(root))
        if (nameOf(pid).rfind("WebKitWebProces", 0) == 0) {
            const double at = startedAt(pid);
            if (first < 0 || at < first) first = at;
        }
    return first;
}

bool shownOnScreen(Display* display) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* row = XGetImage(display, DefaultRootWindow(display), 0, height / 2, unsigned(width), 1, AllPlanes, ZPixmap);
    if (!row) return false;
    bool found = false;
    for (int x = 0; x < width && !found; ++x)
        found = (XGetPixel(row, x, 0) & 0xffffff) == kShownPixel;
    XDestroyImage(row);
    return found;
}

struct Run {
    double web = -1, answered = -1, asked = -1, shown = -1, all = -1, stored = -1;
};

bool nameHasOwner(GDBusConnection* bus) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", TAV_APP_ID), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// When the answer came, in monotonic seconds; outlives a run that gave up on it.
struct Answer {
    double at = -1;
};

// The call a second launch makes first; answered only from the program's main loop.
void askApplication(GDBusConnection* bus, const std::shared_ptr<Answer>& answer) {
    g_dbus_connection_call(
        bus, TAV_APP_ID, "/app/tavloren/Tavloren", "org.gtk.Actions", "DescribeAll", nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, G_MAXINT, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::shared_ptr<Answer>> answer(static_cast<std::shared_ptr<Answer>*>(data));
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            if (reply) {
                (*answer)->at = monotonicSeconds();
                g_variant_unref(reply);
            }
        },
        new std::shared_ptr<Answer>(answer));
}

// What a second launch sends once it has found the program on the bus.
void handOver(GDBusConnection* bus) {
    const char* uris[] = {kOpenedAddress, nullptr};
    g_dbus_connection_call(
        bus, TAV_APP_ID, "/app/tavloren/Tavloren", "org.gtk.Application", "Open",
        g_variant_new("(^ass@a{sv})", uris, "", g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, G_MAXINT, nullptr, nullptr, nullptr);
}

bool storedOpened(const std::string& padsFile) {
    gchar* text = nullptr;
    if (!g_file_get_contents(padsFile.c_str(), &text, nullptr, nullptr)) return false;
    const bool found = std::strstr(text, kOpenedDomain) != nullptr;
    g_free(text);
    return found;
}

std::string makeTemporaryFolder() {
    std::string pattern = std::string(g_get_tmp_dir()) + "/tav-startup-bench.XXXXXX";
    return g_mkdtemp(pattern.data()) ? pattern : std::string();
}

void removeTree(const std::string& path) {
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path.c_str());
}

Run runOnce(const std::string& program, int count, bool privateMode, bool untilShown, bool open, Display* display) {
    Server server;
    server.soup = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server.soup, "/", servePage, &server, nullptr);
    soup_server_listen_local(server.soup, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
    GSList* uris = soup_server_get_uris(server.soup);
    char* base = g_uri_to_string(static_cast<GUri*>(uris->data));
    server.base = base;
    g_free(base);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    server.focusedPath = "/w" + std::to_string(count - 1);

    const std::string root = makeTemporaryFolder();
    const std::string config = root + "/config", data = root + "/data", cache = root + "/cache";
    for (const auto& folder : {config, data, cache})
        g_mkdir_with_parents(folder.c_str(), 0700);
    storeWorkspaces(config, {.count = count,
                             .privateMode = privateMode,
                             .address = [&server](int i) { return server.base + "w" + std::to_string(i); },
                             .focused = count - 1});

    gchar** environment = g_get_environ();
    environment = g_environ_setenv(environment, "XDG_CONFIG_HOME", config.c_str(), TRUE);
    environment = g_environ_setenv(environment, "XDG_DATA_HOME", data.c_str(), TRUE);
    environment = g_environ_setenv(environment, "XDG_CACHE_HOME", cache.c_str(), TRUE);
    gchar* argv[] = {const_cast<gchar*>(program.c_str()), nullptr};
    GPid pid = 0;
    const double start = monotonicSeconds(), bootStart = bootSeconds();
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv, environment,
                       GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, &pid, &error)) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), error->message);
        g_error_free(error);
        std::exit(1);
    }
    g_strfreev(environment);

    Run run;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    const auto answer = std::make_shared<Answer>();
    bool askedBus = false;
    double handedOver = -1;
    const std::string padsFile = config + "/app.tavloren.Tavloren/defaults/padInfos";
    GMainContext* context = g_main_context_default();
    while (monotonicSeconds() - start < kBoundSeconds) {
        while (g_main_context_iteration(context, FALSE)) {
        }
        const double now = monotonicSeconds();
        if (run.shown < 0 && shownOnScreen(display)) run.shown = now - start;
        if (run.asked < 0)
            if (auto it = server.firstAsked.find(server.focusedPath); it != server.firstAsked.end())
                run.asked = it->second - start;
        if (run.web < 0)
            if (const double at = firstWebProcess(pid); at >= 0) run.web = at - bootStart;
        if (bus && !askedBus && nameHasOwner(bus)) {
            askApplication(bus, answer);
            askedBus = true;
            if (open) {
                handOver(bus);
                handedOver = monotonicSeconds();
            }
        }
        if (handedOver >= 0 && run.stored < 0 && storedOpened(padsFile)) run.stored = monotonicSeconds() - handedOver;
        if (run.answered < 0 && answer->at >= 0) run.answered = answer->at - start;
        if (run.all < 0 && int(server.firstAsked.size()) >= count) {
            double last = 0;
            for (const auto& [path, at] : server.firstAsked)
                last = std::max(last, at);
            run.all = last - start;
        }
        // An opened address takes the front from the focused page, which then may never be shown.
        if (open && bus && run.stored >= 0 && run.answered >= 0) break;
        if (run.shown >= 0 && (untilShown || run.all >= 0) && (!bus || run.answered >= 0)) break;
        g_usleep(5000);
    }
    // The next run starts only once this one's web and network processes are gone, or they would slow it.
    stopTree(pid, 10);
    g_spawn_close_pid(pid);
    soup_server_disconnect(server.soup);
    g_object_unref(server.soup);
    removeTree(root);
    if (bus) g_object_unref(bus);
    return run;
}

double median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<int> counts{1, 5, 10, 50};
    bool privateMode = false, untilShown = false, open = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--counts" && i + 1 < argc) {
            counts.clear();
            std::istringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (std::atoi(item.c_str()) > 0) counts.push_back(std::atoi(item.c_str()));
        } else if (arg == "--private") {
            privateMode = true;
        } else if (arg == "--until-shown") {
            untilShown = true;
        } else if (arg == "--open") {
            open = true;
        } else {
            programs.push_back(arg);
        }
    }
    if (programs.empty() || programs.size() > 2 || counts.empty()) {
        std::fprintf(stderr,
                     "usage: %s [--runs R] [--counts 1,5,10,50] [--private] [--until-shown] [--open] PROGRAM_A "
                     "[PROGRAM_B]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run it under tests/gui/run-under-x\n");
        return 1;
    }

    // results[count][program] = runs
    std::map<int, std::vector<std::vector<Run>>> results;
    for (int r = 0; r < runs; ++r)
        for (int count : counts) {
            auto& perProgram = results[count];
            perProgram.resize(programs.size());
            // The order turns each round, so neither build always follows the other's teardown.
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t p = r % 2 ? programs.size() - 1 - k : k;
                const Run run = runOnce(programs[p], count, privateMode, untilShown, open, display);
                perProgram[p].push_back(run);
                std::printf(
                    "run %d  N=%-3d %s  web %.2f  answered %.2f  asked %.2f  shown %.2f  all %.2f  stored %.2f\n",
                    r + 1, count, p == 0 ? "A" : "B", run.web, run.answered, run.asked, run.shown, run.all, run.stored);
                std::fflush(stdout);
            }
        }

    std::printf("\nmedians of %d runs, seconds from process start (%s workspaces); stored: from the hand-over, "
                "median and slowest\n",
                runs, privateMode ? "private" : "shared");
    std::printf("%-5s %-4s %7s %8s %7s %7s %7s %7s %7s\n", "N", "", "web", "answered", "asked", "shown", "all",
                "stored", "max");
    for (const auto& [count, perProgram] : results) {
        std::vector<std::array<double, 7>> medians;
        for (std::size_t p = 0; p < perProgram.size(); ++p) {
            std::vector<double> web, answered, asked, shown, all, stored;
            for (const auto& run : perProgram[p]) {
                web.push_back(run.web);
                answered.push_back(run.answered);
                asked.push_back(run.asked);
                shown.push_back(run.shown);
                all.push_back(run.all);
                stored.push_back(run.stored);
            }
            const double slowest = stored.empty() ? -1 : *std::max_element(stored.begin(), stored.end());
            medians.push_back(
                {median(web), median(answered), median(asked), median(shown), median(all), median(stored), slowest});
            const auto& m = medians.back();
            std::printf("%-5d %-4s %7.2f %8.2f %7.2f %7.2f %7.2f %7.2f %7.2f\n", count, p == 0 ? "A" : "B", m[0], m[1],
                        m[2], m[3], m[4], m[5], m[6]);
        }
        if (medians.size() == 2) {
            std::printf("%-5d %-4s", count, "B/A");
            for (int k = 0; k < 7; ++k)
                std::printf(k == 1 ? " %8.2f" : " %7.2f",
                            medians[0][k] > 0 && medians[1][k] > 0 ? medians[1][k] / medians[0][k] : -1.0);
            std::printf("\n");
        }
    }
    // The target: the focused page no later with many workspaces than with few.
    if (results.size() > 1) {
        const auto& [fewest, few] = *results.begin();
        const auto& [most, many] = *results.rbegin();
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::vector<double> shownFew, shownMany;
            for (const auto& run : few[p])
                shownFew.push_back(run.shown);
            for (const auto& run : many[p])
                shownMany.push_back(run.shown);
            const double a = median(shownFew), b = median(shownMany);
            std::printf("%s shown N=%d / N=%d: %.2f\n", p == 0 ? "A" : "B", most, fewest,
                        a > 0 && b > 0 ? b / a : -1.0);
        }
    }
    XCloseDisplay(display);
    return 0;
}
