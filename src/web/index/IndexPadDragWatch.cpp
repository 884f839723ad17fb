#include "web/index/IndexPadDragWatch.hpp"

#include "platform/GOwned.hpp"

#include "platform/JsString.hpp"

#include <gtk/gtk.h>

#include <vector>

namespace tav {

IndexPadDragWatch::IndexPadDragWatch(GtkWidget* view, Actions actions) : view_(view), actions_(std::move(actions)) {
    // Ahead of the engine's handlers, which still run: they request the dragged data on motion, and GTK emits
    // the leave just before the drop, so the drop state clears first.
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(dataReceived), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(left), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(dropped), this);
}

IndexPadDragWatch::~IndexPadDragWatch() {
    g_signal_handlers_disconnect_by_data(view_, this);
    follow(nullptr);
}

void IndexPadDragWatch::follow(GdkDragContext* context) {
    if (context == context_.get()) return;
    context_ = GRef<GdkDragContext>::retain(context);
    file_ = {};
    over_ = false;
}

void IndexPadDragWatch::dataReceived(GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data, unsigned,
                                     unsigned, IndexPadDragWatch* self) {
    if (!data || gtk_selection_data_get_target(data) != gdk_atom_intern_static_string("text/uri-list")) return;
    self->follow(context);
    std::vector<std::string> uris;
    if (const GBox<gchar*, g_strfreev> list{gtk_selection_data_get_uris(data)}) {
        for (gchar** uri = list.get(); *uri; ++uri)
            uris.emplace_back(*uri);
    }
    self->file_ = IndexPageDrop::droppedFileName(uris);
    // The engine asks for the data again each time the drag comes back over the view.
    const bool entered = !self->over_;
    self->over_ = true;
    if (entered && self->file_.supported)
        self->actions_.evaluate("window.toggleOnDragBlur(" + jsStringLiteral(self->file_.path) + ")");
}

void IndexPadDragWatch::left(GtkWidget*, GdkDragContext* context, unsigned, IndexPadDragWatch* self) {
    if (context == self->context_.get()) self->over_ = false;
    self->actions_.evaluate("window.toggleOffDragBlur()");
}

int IndexPadDragWatch::dropped(GtkWidget* view, GdkDragContext* context, int x, int y, unsigned time,
                               IndexPadDragWatch* self) {
    // Other drags (text for the search field, say) are the engine's.
    if (context != self->context_.get() || self->file_.path.empty()) return FALSE;
    // A file is never the engine's to take: it would replace the index page with the file.
    bool opened = false;
    GtkWidget* window = gtk_widget_get_toplevel(view);
    int windowX = 0, windowY = 0;
    if (self->file_.supported && gtk_widget_is_toplevel(window) &&
        gtk_widget_translate_coordinates(view, window, x, y, &windowX, &windowY) &&
        IndexPageDrop::isOnPage(windowX, windowY, gtk_widget_get_allocated_width(window),
                                gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view))) {
        if (const GChars uri{g_filename_to_uri(self->file_.path.c_str(), nullptr, nullptr)}) {
            self->actions_.openPad(IndexPageDrop::domainIDFor(self->file_.path), uri.get());
            opened = true;
        }
    }
    gtk_drag_finish(context, opened, FALSE, time);
    return TRUE;
}

} // namespace tav
