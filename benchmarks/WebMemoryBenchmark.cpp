// Memory of pad web views: this process plus every process it started (WebKit's web and network processes),
// each physical page once and as PSS, with 1, 5 and 10 pads on the same local page, sharing the default store
// or each in a private workspace store, with the engine's default compositing and with it off. Each
// configuration runs in a fresh child process. Run as root to see physical pages, under an X server:
// tests/gui/run-under-x build/bin/bench_web_memory
#include "ProcessTreeMemory.hpp"
#include "support/WebPadFixture.hpp"
#include "web/pad/PadWebView.hpp"

#include <gtk/gtk.h>
#include <gtkmm/widget.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tav;

namespace {

class Host : public WebPadHost {
  public:
    int finished = 0;
    void closePad(const std::string&, bool) override {}
    bool openSubPad(const std::string&, const std::string&, const std::string&, std::optional<Rect>,
                    PadContentMaker) override {
        return false;
    }
    void applyRequestedFrame(const std::string&, const std::string&, const Rect&) override {}
    void updatePadInfo(const std::string&, const std::string&, bool) override {}
    void padLoadFinished(const std::string&) override { ++finished; }
    void padLoadFailed(const std::string&) override { ++finished; }
    void keyTyped(const std::string&) override {}
    void padAddressChanged(const std::string&, const std::string&) override {}
    void setPadZoom(const std::string&, double) override {}
    void setFreeze(bool) override {}
    void goHome(const std::string&) override {}
    void openCurrPageInExternalBrowser(const std::string&) override {}
    void setPadFullscreen(const std::string&, bool) override {}
    void scheduleLoseFocusAction() override {}
    void openPad(const std::string&, const std::string&) override {}
};

void spin(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        g_main_context_iteration(nullptr, FALSE), g_usleep(1000);
}

int runOne(int views, bool privateStores, bool compositing) {
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(
        server, "/",
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
            static const char page[] = "<!doctype html><title>pad</title><body><h1>Pad</h1><p>A small local page.</p>";
            soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, page, sizeof page - 1);
            soup_server_message_set_status(message, 200, nullptr);
        },
        nullptr, nullptr);
    soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
    GSList* uris = soup_server_get_uris(server);
    gchar* url = g_uri_to_string(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    // The pages here neither download, ask, post notes nor ask for the location, camera or devices; a request
    // would be refused.
    test::WebPadFixture<Host> web;
    web.records.addRecipe("bench.example");
    std::vector<std::unique_ptr<PadWebView>> pads;
    std::vector<GtkWidget*> windows;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < views; ++i) {
        const std::string padID = "pad-" + std::to_string(i);
        const std::string workspace = privateStores ? "ws-" + std::to_string(i) : "ws";
        web.records.pads[padID] = WebPadInfo{"bench.example", workspace, true};
        web.records.workspaces[workspace] = WebWorkspacePrefs{.privateMode = privateStores};
        pads.push_back(std::make_unique<PadWebView>(web.environment(), padID, "bench.example"));
        // Both ways whatever the program chose for this machine.
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(pads.back()->engineView()),
                                                         compositing ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                                     : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
        gtk_container_add(GTK_CONTAINER(window), pads.back()->rootWidget());
        gtk_widget_show_all(window);
        windows.push_back(window);
        pads.back()->load(url);
    }
    while (web.host.finished < views && std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
        spin(0.05);
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    spin(3.0); // let the processes settle
    const auto memory = bench::ProcessTreeMemory::of(getpid());
    std::printf("%-14s %-8s %3d views  %s  loaded in %.2f s\n", compositing ? "compositing" : "no-compositing",
                privateStores ? "private" : "shared", views, memory.summary().c_str(), loadSeconds);
    std::fflush(stdout);
    pads.clear();
    for (GtkWidget* window : windows)
        gtk_widget_destroy(window);
    g_free(url);
    g_object_unref(server);
    return web.host.finished == views ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        gtk_init(&argc, &argv);
        return runOne(std::atoi(argv[1]), std::string(argv[2]) == "private", std::string(argv[3]) == "compositing");
    }
    int failures = 0;
    for (const char* policy : {"compositing", "no-compositing"})
        for (const char* mode : {"shared", "private"})
            for (const char* views : {"1", "5", "10"}) {
                const std::string command = std::string("'") + argv[0] + "' " + views + " " + mode + " " + policy;
                failures += std::system(command.c_str()) != 0;
            }
    return failures == 0 ? 0 : 1;
}
