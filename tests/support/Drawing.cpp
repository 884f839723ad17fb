#include "support/Drawing.hpp"

#include "support/MainLoop.hpp"

namespace tav::test {

bool waitForDrawing(GtkWidget* widget, double timeoutSeconds) {
    bool drawn = false;
    // The flag is looked at between turns of the loop, when the frame this handler began is wholly painted.
    const gulong handler = g_signal_connect(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) {
                                                *static_cast<bool*>(flag) = true;
                                                return FALSE;
                                            }),
                                            &drawn);
    gtk_widget_queue_draw(widget);
    const bool met = runUntil([&] { return drawn; }, timeoutSeconds);
    g_signal_handler_disconnect(widget, handler);
    gdk_display_sync(gtk_widget_get_display(widget));
    return met;
}

} // namespace tav::test
