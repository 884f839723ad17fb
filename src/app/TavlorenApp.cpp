#include "app/TavlorenApp.hpp"

#include "app/Program.hpp"
#include "app/SchemeURL.hpp"
#include "platform/BusCallerGate.hpp"
#include "platform/BusCallerUid.hpp"
#include "platform/ContextThread.hpp"
#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "platform/ProgramClaim.hpp"
#include "platform/SecondLaunch.hpp"
#include "platform/Supervisor.hpp"

#include <gdk/gdk.h>
#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/application.h>

#include <csignal>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace tav {

namespace {

// GTK's own questions over the save panel ("Replace?", a name too long) and the print dialog run a main loop
// of their own. Only a dialog no other stands over is answered: the one under it is still inside the call
// that opened the loop.
void freeWindowList(GList* windows) { g_list_free_full(windows, g_object_unref); }

void closeInnermostDialogs() {
    // Each window held until the walk is over: answering one may destroy another.
    const GBox<GList, freeWindowList> held(gtk_window_list_toplevels());
    GList* windows = held.get();
    for (GList* w = windows; w; w = w->next)
        g_object_ref(w->data);
    std::set<GtkWindow*> covered;
    for (GList* w = windows; w; w = w->next)
        if (gtk_widget_get_visible(GTK_WIDGET(w->data)))
            if (GtkWindow* below = gtk_window_get_transient_for(GTK_WINDOW(w->data))) covered.insert(below);
    for (GList* w = windows; w; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window)) && !covered.count(window)) {
            log::info("Quitting: a dialog is closed unanswered");
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
        }
    }
}

// The crashed run held the program's name through its connection, which the bus may not have dropped yet: a
// start that found it held would hand itself over to the dead run and end.
void waitForNameOfCrashedRun(GDBusConnection* bus) {
    const gint64 until = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (g_get_monotonic_time() < until) {
        const GVariantBox reply(g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", TAV_APP_ID), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr));
        gboolean held = FALSE;
        if (reply) g_variant_get(reply.get(), "(b)", &held);
        if (!held) return;
        g_usleep(50'000);
    }
    log::warning("The crashed run's name on the session bus is still held");
}

// What the launch that handed its addresses or reopen over ends with.
int launchStatus(const HandOver& handOver, bool reopen) {
    switch (handOver.outcome) {
    case HandOver::Outcome::Answered:
        return 0;
    case HandOver::Outcome::Refused:
        g_printerr("tavloren: the address was not opened: %s\n", handOver.why.c_str());
        return 1;
    case HandOver::Outcome::NoAnswer:
        break;
    }
    g_printerr("tavloren: the running Tavloren did not answer; %s: %s\n",
               reopen ? "it may not have come to the front" : "the address may not have been opened",
               handOver.why.c_str());
    return 1;
}

// Set, the program stops itself (SIGSTOP) once its quit has saved the pads, as at a breakpoint: for tests of a
// crash while it quits.
constexpr const char* kStopAfterQuitSaveVariable = "TAV_TEST_STOP_AFTER_QUIT_SAVE";

} // namespace

int runTavloren(int argc, char* argv[], int crashesInARow) {
    gdk_set_allowed_backends("x11");
    g_set_prgname("tavloren");

    // On the bus the application will use, before it takes its name there. Its thread outlives it: pending
    // steps of the gate sit in the thread's context.
    std::optional<ContextThread> gateThread;
    std::unique_ptr<BusCallerGate> gate;
    const auto bus = GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (bus) {
        if (crashesInARow > 0) waitForNameOfCrashedRun(bus.get());
        // A running instance of another user would be handed this launch's addresses.
        if (!mayHandOver(askNameHolder(bus.get(), TAV_APP_ID), getuid())) {
            log::warning("Not started: the program's name on the session bus is held by another user's process");
            return 1;
        }
        // The application, the tray item and the toolkit all export on this one connection.
        gateThread.emplace("tav-bus-gate");
        gate = std::make_unique<BusCallerGate>(bus.get(), gateThread->context());
    }
    auto app = Gtk::Application::create(TAV_APP_ID, Gio::APPLICATION_HANDLES_OPEN);
    std::unique_ptr<Program> program;
    bool launched = false;
    const char* stopAfterQuitSave = g_getenv(kStopAfterQuitSaveVariable);
    const bool stopsAfterQuitSave = stopAfterQuitSave && *stopAfterQuitSave && g_strcmp0(stopAfterQuitSave, "0");

    // Every road to the quit (the menus, the index page, a signal, the session going away) passes here or
    // through shutdown, so the supervising process knows a crash on the way out for the quit's end.
    const auto quit = [&app] {
        tellQuitBegun();
        app->quit();
    };
    // A second launch's addresses, answered with why one was refused.
    std::optional<LaunchAnswers> answers;
    if (bus)
        answers.emplace(bus.get(), TAV_APP_ID, [&](const std::vector<std::string>& uris, GVariant* platformData) {
            if (!program) return std::string("Tavloren is quitting");
            // As GApplication's own Open: the launch's startup notification lets the pad it shows take the focus.
            GApplication* application = G_APPLICATION(app->gobj());
            G_APPLICATION_GET_CLASS(application)->before_emit(application, platformData);
            std::string refusal = program->delegate.openSchemeURL(uris);
            G_APPLICATION_GET_CLASS(application)->after_emit(application, platformData);
            return refusal;
        });

    app->signal_startup().connect([&] {
        // Lives in the tray: no window keeps the process alive, so hold it until quit.
        app->hold();
        log::info("Tavloren " TAV_VERSION " started");
        program = std::make_unique<Program>(quit, crashesInARow);
        program->startup.start();
    });
    // The first activation of a plain launch is the launch itself; later ones are a second launch.
    app->signal_activate().connect([&] {
        if (!launched) {
            launched = true;
            return;
        }
        Glib::signal_idle().connect_once(
            [&] {
                if (program) program->delegate.handleReopen();
            },
            Glib::PRIORITY_DEFAULT);
    });
    app->signal_open().connect([&](const Gio::Application::type_vec_files& files, const Glib::ustring&) {
        launched = true;
        std::vector<std::string> uris;
        for (const auto& file : files)
            uris.push_back(file->get_uri());
        // Now, not on a later turn: a busy start queues whole workspaces to make before it, and until it runs
        // the address is in no stored document.
        if (program) program->delegate.openSchemeURL(uris);
    });

    // SIGTERM, SIGINT and SIGHUP (the session or terminal going away) take the ordinary quit path, so the
    // pads are saved. A dialog in a loop of its own holds that path until the loop ends: such dialogs are
    // answered as closed until it has.
    auto onSignal = +[](gpointer data) -> gboolean {
        tellQuitBegun();
        static_cast<Gtk::Application*>(data)->quit();
        if (g_main_depth() > 1) {
            closeInnermostDialogs();
            g_timeout_add(
                100,
                +[](gpointer) -> gboolean {
                    if (g_main_depth() > 1) closeInnermostDialogs();
                    return G_SOURCE_CONTINUE;
                },
                nullptr);
        }
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, onSignal, app.get());
    g_unix_signal_add(SIGINT, onSignal, app.get());
    g_unix_signal_add(SIGHUP, onSignal, app.get());

    app->signal_shutdown().connect([&] {
        tellQuitBegun();
        if (program) program->startup.terminate();
        if (stopsAfterQuitSave) raise(SIGSTOP);
        // The sidebar's widgets go while GTK still runs.
        if (program) program->sidebar.shutdown();
        log::info("Tavloren quits");
    });
    std::vector<char*> args = argumentsFitForForwarding(argc, argv);
    // A second launch hands its addresses over itself and waits for the answer, so the program that launched
    // it learns when none came. Registering here rather than in the run changes nothing for the first launch.
    app->signal_handle_local_options().connect(
        [&](const Glib::RefPtr<Glib::VariantDict>&) -> int {
            GApplication* application = G_APPLICATION(app->gobj());
            const std::vector<std::string> arguments(args.begin() + 1, args.end() - 1);
            const bool reopen = argc <= 1;
            const auto handOver = [&](GDBusConnection* connection) {
                // Only the first address counts: one left out for not being UTF-8 is refused, not passed over.
                if (!reopen && (arguments.empty() || arguments.front() != argv[1]))
                    return launchStatus({HandOver::Outcome::Refused, "it is not UTF-8 text"}, false);
                return launchStatus(handOverToRunning(connection, TAV_APP_ID, launchAddresses(arguments)), reopen);
            };
            // Another launch's program runs, starts, quits or is being started again after a crash: taking the
            // name while it is free would run a second program beside the one that comes back.
            if (bus && !claimTheProgram()) {
                switch (waitForTheProgram(bus.get(), TAV_APP_ID)) {
                case ProgramFound::OnTheBus:
                    return handOver(bus.get());
                case ProgramFound::NotInTime:
                    return launchStatus({HandOver::Outcome::NoAnswer, "it did not come back on the session bus"},
                                        reopen);
                case ProgramFound::ClaimedHere:
                    break;
                }
            }
            GErrorBox error;
            if (g_application_register(application, nullptr, into(error))) {
                if (!g_application_get_is_remote(application)) return -1;
                // Held by a program that took no claim: it is the one to hand over to.
                releaseTheProgram();
                return handOver(g_application_get_dbus_connection(application));
            }
            releaseTheProgram();
            // Registering asks a running instance for its actions: one that went meanwhile fails it, and the
            // launch hands over to the one started again after it, if one comes.
            if (bus) return handOver(bus.get());
            return launchStatus({HandOver::Outcome::NoAnswer, error ? error->message : "no answer"}, reopen);
        },
        false);
    const int status = app->run(static_cast<int>(args.size()) - 1, args.data());
    program.reset();
    return status;
}

} // namespace tav
