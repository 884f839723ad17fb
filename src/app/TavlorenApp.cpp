#include "app/TavlorenApp.hpp"

#include "app/Program.hpp"
#include "platform/Log.hpp"

#include <gdk/gdk.h>
#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>

#include <csignal>
#include <memory>

namespace tav {

int runTavloren(int argc, char* argv[]) {
    gdk_set_allowed_backends("x11");
    g_set_prgname("tavloren");

    auto app = Gtk::Application::create(TAV_APP_ID, Gio::APPLICATION_HANDLES_OPEN);
    std::unique_ptr<Program> program;
    bool launched = false;

    app->signal_startup().connect([&] {
        // Lives in the tray: no window keeps the process alive, so hold it until quit.
        app->hold();
        log::info("Tavloren " TAV_VERSION " started");
        program = std::make_unique<Program>([&app] { app->quit(); });
        program->controller.start();
    });
    // The first activation of a plain launch is the launch itself; later ones are a second launch.
    app->signal_activate().connect([&] {
        if (!launched) {
            launched = true;
            return;
        }
        Glib::signal_idle().connect_once([&] {
            if (program) program->delegate.handleReopen();
        });
    });
    app->signal_open().connect([&](const Gio::Application::type_vec_files& files, const Glib::ustring&) {
        launched = true;
        std::vector<std::string> uris;
        for (const auto& file : files)
            uris.push_back(file->get_uri());
        Glib::signal_idle().connect_once([&program, uris] {
            if (program) program->delegate.openSchemeURL(uris);
        });
    });

    // SIGTERM and SIGINT take the ordinary quit path, so the pads are saved.
    auto onSignal = +[](gpointer data) -> gboolean {
        static_cast<Gtk::Application*>(data)->quit();
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, onSignal, app.get());
    g_unix_signal_add(SIGINT, onSignal, app.get());

    app->signal_shutdown().connect([&] {
        if (program) program->controller.terminate();
        // The sidebar's widgets go while GTK still runs.
        if (program) program->sidebar.shutdown();
        log::info("Tavloren quits");
    });
    const int status = app->run(argc, argv);
    program.reset();
    return status;
}

} // namespace tav
