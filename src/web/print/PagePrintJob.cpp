/*
 * Control passes from start, which returns once the dialog has been presented, to answered, which
 * runs when the dialog emits its response. A heap-allocated Job carries the operation and the
 * callback between the two, while two function-level statics carry the chosen settings and page
 * setup from one dialog to the next.
 */
#include "web/print/PagePrintJob.hpp"

#include "platform/GOwned.hpp"

#include "platform/Localization.hpp"

#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace tav {

namespace {

// The choices of the last print of the run.
GRef<GtkPrintSettings>& sharedSettings() {
    static GRef<GtkPrintSettings> settings;
    return settings;
}
GRef<GtkPageSetup>& sharedPageSetup() {
    static GRef<GtkPageSetup> setup;
    return setup;
}

struct Job {
    GRef<WebKitPrintOperation> operation;
    std::function<void()> closed;
};

void answered(GtkDialog* dialog, gint response, gpointer data) {
    // Takes back the Job that start allocated, so it is freed on return whatever the response was.
    std::unique_ptr<Job> job(static_cast<Job*>(data));
    if (response == GTK_RESPONSE_OK) {
        auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(unix);
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix))
            gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
        GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(unix);
        webkit_print_operation_set_print_settings(job->operation.get(), settings);
        if (setup) webkit_print_operation_set_page_setup(job->operation.get(), setup);
        // The dialog's settings come with a reference of their own.
        sharedSettings() = GRef<GtkPrintSettings>::adopt(settings);
        // Unlike the settings, the page setup is only borrowed from the dialog, so it needs a
        // reference before the dialog is destroyed.
        if (setup) sharedPageSetup() = GRef<GtkPageSetup>::retain(setup);
        webkit_print_operation_print(job->operation.get());
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
    job->operation.reset();
    if (job->closed) job->closed();
}

} // namespace

void PagePrintJob::start(WebKitPrintOperation* operation, GtkWindow* parent, std::function<void()> closed) {
    GtkWidget* dialog = gtk_print_unix_dialog_new(localized("Print").c_str(), parent);
    auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
    // Both are null until a print has been confirmed, and the dialog then opens with its own
    // defaults.
    if (sharedSettings()) gtk_print_unix_dialog_set_settings(unix, sharedSettings().get());
    if (sharedPageSetup()) gtk_print_unix_dialog_set_page_setup(unix, sharedPageSetup().get());
    gtk_print_unix_dialog_set_embed_page_setup(unix, TRUE);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // PagePrinting::print may drop its reference as soon as start returns, so the job's own
    // reference keeps the operation until the answer.
    auto* job = new Job{GRef<WebKitPrintOperation>::retain(operation), std::move(closed)};
    g_signal_connect(dialog, "response", G_CALLBACK(answered), job);
    gtk_window_present(GTK_WINDOW(dialog));
}

} // namespace tav
