// Entry point: one instance per user session (D-Bus), always on GDK's X11 backend, because absolute
// window placement, global hotkeys and the edge trackers need X11.
#include "platform/Log.hpp"

#include <gdk/gdk.h>
#include <glib-unix.h>
#include <gtkmm/application.h>

#include <csignal>

int main(int argc, char* argv[]) {
    gdk_set_allowed_backends("x11");
    g_set_prgname("tavloren");

    auto app = Gtk::Application::create(TAV_APP_ID, Gio::APPLICATION_HANDLES_OPEN);

    app->signal_startup().connect([&app] {
        // Lives in the tray: no window keeps the process alive, so hold it until quit.
        app->hold();
        tav::log::info("Tavloren " TAV_VERSION " started");
    });
    app->signal_activate().connect([] {});
    app->signal_open().connect([](const Gio::Application::type_vec_files&, const Glib::ustring&) {});

    // SIGTERM and SIGINT take the ordinary quit path, so shutdown work runs.
    auto onSignal = +[](gpointer data) -> gboolean {
        static_cast<Gtk::Application*>(data)->quit();
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, onSignal, app.get());
    g_unix_signal_add(SIGINT, onSignal, app.get());

    app->signal_shutdown().connect([] { tav::log::info("Tavloren quits"); });
    return app->run(argc, argv);
}
