// Memory that offloading frees: the program's own object graph started with 5 workspaces on local pages, the
// memory of this process plus every process it started (WebKit's web and network processes; each physical
// page once, and PSS) once they loaded, again after offloading 4 of them, and, as the baseline, with only 1
// workspace. What the 4 offloaded still cost is the second figure less the baseline. Each configuration runs
// in a fresh child process with its own settings folders, once with every workspace on the shared store and
// once with each in private mode. Run as root to see physical pages.
// Run it under an X server: tests/gui/run-under-x build/bin/bench_offload_memory
#include "ProcessTreeMemory.hpp"
#include "StoredWorkspaces.hpp"
#include "app/Program.hpp"
#include "platform/Paths.hpp"

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <libsoup/soup.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

using namespace tav;

namespace {

void spin(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        g_main_context_iteration(nullptr, FALSE), g_usleep(1000);
}

// A page that holds some script data and a canvas, as a web service's page would.
void servePage(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer hits) {
    static const char page[] = R"page(<!doctype html><title>pad</title><body><h1>Pad</h1><canvas width=800 height=600>
</canvas><script>
window.kept = Array.from({length: 200000}, (_, i) => ({i, text: "item " + i}));
const c = document.querySelector("canvas").getContext("2d");
for (let i = 0; i < 2000; ++i) { c.fillStyle = "hsl(" + i % 360 + ",60%,50%)"; c.fillRect(i % 800, i % 600, 40, 40); }
</script>)page";
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, page, sizeof page - 1);
    soup_server_message_set_status(message, 200, nullptr);
    ++*static_cast<int*>(hits);
}

void report(const char* what, bool privateMode, int workspaces) {
    std::printf("%-8s %-22s %d workspaces  %s\n", privateMode ? "private" : "shared", what, workspaces,
                bench::ProcessTreeMemory::of(getpid()).summary().c_str());
    std::fflush(stdout);
}

int runOne(int workspaces, int offload, bool privateMode) {
    int hits = 0;
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server, "/", servePage, &hits, nullptr);
    soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
    GSList* uris = soup_server_get_uris(server);
    gchar* url = g_uri_to_string(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    bench::storeWorkspaces(paths::userConfigDir(),
                           {.count = workspaces,
                            .privateMode = privateMode,
                            .address = [base = std::string(url)](int i) { return base + "?" + std::to_string(i); }});

    int status = 0;
    {
        Program program([] {}, 0);
        program.startup.start();
        const auto started = std::chrono::steady_clock::now();
        while (hits < workspaces && std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
            spin(0.05);
        status = hits == workspaces ? 0 : 1;
        spin(3.0); // let the processes settle
        report("loaded", privateMode, workspaces);
        if (offload > 0) {
            for (int i = workspaces - offload; i < workspaces; ++i)
                program.workspaces.setWorkspaceOffloaded(bench::workspaceID(i));
            spin(3.0);
            report(("after offloading " + std::to_string(offload)).c_str(), privateMode, workspaces);
        }
        program.startup.terminate();
        program.sidebar.shutdown();
    }
    g_free(url);
    g_object_unref(server);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        // Each run keeps its settings and website data apart from the others'.
        const std::string root = std::string(g_get_tmp_dir()) + "/bench-offload-" + std::to_string(getpid());
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(folder, (root + "/" + folder).c_str(), 1);
        gdk_set_allowed_backends("x11");
        gtk_init(&argc, &argv);
        Gtk::Main::init_gtkmm_internals();
        const int status = runOne(std::atoi(argv[1]), std::atoi(argv[2]), std::string(argv[3]) == "private");
        const std::string remove = "rm -rf '" + root + "'";
        return std::system(remove.c_str()) == 0 ? status : 1;
    }
    int failures = 0;
    for (const char* mode : {"shared", "private"})
        for (const char* run : {"5 4", "1 0"}) {
            const std::string command = std::string("'") + argv[0] + "' " + run + " " + mode;
            failures += std::system(command.c_str()) != 0;
        }
    return failures == 0 ? 0 : 1;
}
