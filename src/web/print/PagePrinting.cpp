#include "web/print/PagePrinting.hpp"

#include "platform/GOwned.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/print/PagePrintJob.hpp"

#include <webkit2/webkit2.h>

namespace tav {

PagePrinting::PagePrinting(WebKitWebView* view, GtkWidget* home, WebPadHost& host)
    : view_(view),
      home_(home),
      host_(host) {
    g_signal_connect(view_, "print", G_CALLBACK(pagePrint), this);
}

PagePrinting::~PagePrinting() { disconnect(); }

void PagePrinting::disconnect() { g_signal_handlers_disconnect_by_data(view_, this); }

int PagePrinting::pagePrint(WebKitWebView*, WebKitPrintOperation* operation, PagePrinting* self) {
    // A page's print(): our dialog instead of the engine's, which would run a nested main loop.
    self->print(operation);
    return TRUE;
}

void PagePrinting::print(WebKitPrintOperation* operation) {
    if (*printing_) return;
    GtkWidget* top = gtk_widget_get_toplevel(home_);
    GtkWindow* window = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
    const auto own =
        operation ? GRef<WebKitPrintOperation>() : GRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(view_));
    *printing_ = true;
    if (window) host_.setFreeze(true);
    // The answer may come after this view is gone; the host outlives every view.
    WebPadHost* host = &host_;
    PagePrintJob::start(operation ? operation : own.get(), window,
                        [host, froze = window != nullptr, printing = printing_] {
                            *printing = false;
                            if (froze) host->setFreeze(false);
                        });
}

} // namespace tav
