/*
 * Wraps a GtkStatusIcon and turns its GTK signals into status item events for one handler. The
 * signals carry a raw pointer to this object, which the destructor disconnects before it hides the
 * icon. Both button handlers swallow their event, so what a click does is decided by the handler
 * alone.
 */
#include "platform/EmbeddedStatusIcon.hpp"

// GtkStatusIcon is deprecated in GTK 3 but is the only XEmbed tray client it has.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace tav {

EmbeddedStatusIcon::EmbeddedStatusIcon(StatusItem::EventHandler handler)
    : handler_(std::move(handler)),
      icon_(GRef<GtkStatusIcon>::adopt(gtk_status_icon_new())) {
    gtk_status_icon_set_title(icon_.get(), "Tavloren");
    g_signal_connect(
        icon_.get(), "button-press-event", G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event, gpointer self) {
            // Double-click events come after their two plain presses: nothing more to tell.
            if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
                // A double click arrives as press, release, press, double-press, release: the
                // handler hears leftDown twice and leftUp twice, in pairs.
                static_cast<EmbeddedStatusIcon*>(self)->report(StatusItemEvent::Kind::leftDown, event->state);
            }
            return TRUE; // keeps GTK's own activate and popup-menu out
        }),
        this);
    g_signal_connect(icon_.get(), "button-release-event",
                     G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event, gpointer self) {
                         auto* icon = static_cast<EmbeddedStatusIcon*>(self);
                         // Other buttons are swallowed without a report.
                         if (event->button == GDK_BUTTON_PRIMARY)
                             icon->report(StatusItemEvent::Kind::leftUp, event->state);
                         else if (event->button == GDK_BUTTON_SECONDARY)
                             icon->report(StatusItemEvent::Kind::rightUp, event->state);
                         return TRUE;
                     }),
                     this);
    // The keyboard's menu key on a focused tray.
    g_signal_connect(icon_.get(), "popup-menu", G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer self) {
                         // This signal brings no modifier state, so 0 is reported.
                         static_cast<EmbeddedStatusIcon*>(self)->report(StatusItemEvent::Kind::menu, 0);
                     }),
                     this);
}

EmbeddedStatusIcon::~EmbeddedStatusIcon() {
    // Another holder of a reference could keep the GTK object alive after this one, and its
    // signals would then reach a destroyed object.
    g_signal_handlers_disconnect_by_data(icon_.get(), this);
    gtk_status_icon_set_visible(icon_.get(), FALSE);
}

void EmbeddedStatusIcon::setImage(const Glib::RefPtr<Gdk::Pixbuf>& image) {
    // A null image clears the icon instead of keeping the last picture.
    gtk_status_icon_set_from_pixbuf(icon_.get(), image ? image->gobj() : nullptr);
}

bool EmbeddedStatusIcon::isEmbedded() const { return gtk_status_icon_is_embedded(icon_.get()); }

void EmbeddedStatusIcon::report(StatusItemEvent::Kind kind, unsigned state) {
    if (handler_) handler_({.kind = kind, .state = state});
}

} // namespace tav

G_GNUC_END_IGNORE_DEPRECATIONS
