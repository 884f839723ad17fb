/*
 * Prints an address by loading it into a web view of its own, waiting until the document is
 * complete, and passing a print operation to the injected runner. load() makes the view, the
 * load-changed handler leads through loadFinished() to print(), and printed() closes the view when
 * the runner reports back. A nonzero loadHandler_ means the view still waits for its page.
 */
#include "web/PadPrinter.hpp"

#include "web/PagePrintJob.hpp"

#include <webkit2/webkit2.h>

#include <utility>

namespace tav {

PadPrinter::PadPrinter(GtkWindow* window, GtkPrintSettings* printInfo, PrintRunner run)
    : window_(window), printInfo_(printInfo ? GTK_PRINT_SETTINGS(g_object_ref(printInfo)) : gtk_print_settings_new()),
      run_(std::move(run)) {}

PadPrinter::~PadPrinter() {
    printed();
    g_object_unref(printInfo_);
}

PadPrinter::PrintRunner PadPrinter::dialogRunner() {
    return [](WebKitPrintOperation* operation, GtkWindow* parent, std::function<void()> done) {
        PagePrintJob::start(operation, parent, std::move(done));
    };
}

bool PadPrinter::readyToPrint(bool loading, const std::string& readyState) {
    return !loading && readyState == "complete";
}

void PadPrinter::load(const std::string& url) {
    if (!printView_) {
        printView_ = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new()));
        loadHandler_ = g_signal_connect(printView_, "load-changed",
                                        G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, PadPrinter* self) {
                                            if (event == WEBKIT_LOAD_FINISHED) self->loadFinished();
                                        }),
                                        this);
    }
    webkit_web_view_load_uri(printView_, url.c_str());
}

void PadPrinter::loadFinished() {
    if (webkit_web_view_is_loading(printView_)) return;
    // The script answer comes back later, so it carries a weak token that shows whether self still
    // exists.
    struct Pending {
        std::weak_ptr<int> alive;
        PadPrinter* self;
    };
    webkit_web_view_evaluate_javascript(
        printView_, "document.readyState", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            std::string state;
            if (value && jsc_value_is_string(value)) {
                gchar* text = jsc_value_to_string(value);
                state = text;
                g_free(text);
            }
            if (value) g_object_unref(value);
            // The token is tested first, because self may dangle. The view comparison then drops
            // an answer from a view that printed() has already released.
            if (pending->alive.expired() || pending->self->printView_ != WEBKIT_WEB_VIEW(source)) return;
            if (readyToPrint(webkit_web_view_is_loading(WEBKIT_WEB_VIEW(source)), state)) pending->self->print();
        },
        new Pending{alive_, this});
}

void PadPrinter::print() {
    // Several finished loads can each ask for readyState. The first complete answer clears the
    // handler, so later ones stop here and the page prints once.
    if (!loadHandler_) return;
    g_signal_handler_disconnect(printView_, loadHandler_);
    loadHandler_ = 0;
    WebKitPrintOperation* operation = webkit_print_operation_new(printView_);
    webkit_print_operation_set_print_settings(operation, printInfo_);
    std::weak_ptr<int> alive = alive_;
    run_(operation, window_, [this, alive] {
        if (!alive.expired()) printed();
    });
    g_object_unref(operation);
}

void PadPrinter::printed() {
    if (!printView_) return;
    // The handler goes before stop_loading, which could otherwise signal back into this object.
    if (loadHandler_) g_signal_handler_disconnect(printView_, std::exchange(loadHandler_, 0));
    webkit_web_view_stop_loading(printView_);
    webkit_web_view_try_close(printView_);
    g_object_unref(std::exchange(printView_, nullptr));
}

} // namespace tav
