/*
 * Prints an address by loading it into a web view of its own that is not placed in a window here.
 * The path runs from load through loadFinished, which asks the page for its ready state, to print
 * and finally printed, which drops the view. The load handler's id doubles as the mark that
 * printing has not begun. Callbacks that may arrive late check a life token before touching the
 * printer.
 */
#include "web/print/PadPrinter.hpp"

#include "platform/GOwned.hpp"

#include "web/print/PagePrintJob.hpp"

#include <webkit2/webkit2.h>

#include <utility>

namespace tav {

PadPrinter::PadPrinter(GtkWindow* window, GtkPrintSettings* printInfo, PrintRunner run)
    : window_(window),
      printInfo_(printInfo ? GRef<GtkPrintSettings>::retain(printInfo)
                           : GRef<GtkPrintSettings>::adopt(gtk_print_settings_new())),
      run_(std::move(run)) {}

// Covers a printer destroyed while still loading or printing; without a view it does nothing.
PadPrinter::~PadPrinter() { printed(); }

PadPrinter::PrintRunner PadPrinter::dialogRunner() {
    return [](WebKitPrintOperation* operation, GtkWindow* parent, std::function<void()> done) {
        PagePrintJob::start(operation, parent, std::move(done));
    };
}

bool PadPrinter::readyToPrint(bool loading, const std::string& readyState) {
    return !loading && readyState == "complete";
}

// A call made while a page is still loading reuses the view and its handler, and the new address
// replaces the old.
void PadPrinter::load(const std::string& url) {
    if (!printView_) {
        // A new widget starts with a floating reference; sinking it yields an owned one for the
        // holder to adopt.
        printView_ = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new())));
        loadHandler_ = g_signal_connect(printView_.get(), "load-changed",
                                        G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, PadPrinter* self) {
                                            if (event == WEBKIT_LOAD_FINISHED) self->loadFinished();
                                        }),
                                        this);
    }
    webkit_web_view_load_uri(printView_.get(), url.c_str());
}

void PadPrinter::loadFinished() {
    if (webkit_web_view_is_loading(printView_.get())) return;
    // The script answers later, when the printer may be gone, so the token travels with the
    // pointer.
    struct Pending {
        LifeToken::Watch alive;
        PadPrinter* self;
    };
    webkit_web_view_evaluate_javascript(
        printView_.get(), "document.readyState", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Owned from the first line, so every return frees it.
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            const auto value = GRef<JSCValue>::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
            // Stays empty when the script fails, which counts as not ready.
            std::string state;
            if (value && jsc_value_is_string(value.get())) state = GChars(jsc_value_to_string(value.get())).get();
            // The token is checked first because the pointer may be read only while the printer
            // lives. The view is compared in case it was dropped meanwhile.
            if (pending->alive.ended() || pending->self->printView_.get() != WEBKIT_WEB_VIEW(source)) return;
            if (readyToPrint(webkit_web_view_is_loading(WEBKIT_WEB_VIEW(source)), state)) pending->self->print();
        },
        new Pending{alive_.watch(), this});
}

void PadPrinter::print() {
    // Two finished loads can each have a script pending; the second to answer finds the id at zero
    // and does not print again.
    if (!loadHandler_) return;
    g_signal_handler_disconnect(printView_.get(), loadHandler_);
    loadHandler_ = 0;
    // This reference ends with the method, so a runner that continues afterwards has to hold its
    // own.
    const auto operation = GRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(printView_.get()));
    webkit_print_operation_set_print_settings(operation.get(), printInfo_.get());
    const LifeToken::Watch alive = alive_.watch();
    run_(operation.get(), window_, [this, alive] {
        if (!alive.ended()) printed();
    });
}

void PadPrinter::printed() {
    if (!printView_) return;
    // Disconnected before the load is stopped, since stopping can itself emit "load-changed" and
    // start the readiness check again.
    if (loadHandler_) g_signal_handler_disconnect(printView_.get(), std::exchange(loadHandler_, 0));
    webkit_web_view_stop_loading(printView_.get());
    webkit_web_view_try_close(printView_.get());
    printView_.reset();
}

} // namespace tav
