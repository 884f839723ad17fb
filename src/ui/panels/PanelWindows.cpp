/*
 * Sets up, places and activates a borderless panel for callers that hold a plain Gtk::Window.
 * Setup belongs before the window is realized, because its visual can't be changed afterwards.
 * Presenting comes after it is realized, because the server time is read through its GDK window.
 */
#include "ui/panels/PanelWindows.hpp"

#include "controls/RoundedWindowShape.hpp"
#include "platform/ScreenSpace.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cmath>

namespace tav {

void setUpPanelWindow(Gtk::Window& window, const std::string& title, double cornerRadius) {
    window.set_decorated(false);
    window.set_resizable(false);
    window.set_keep_above(true);
    window.set_skip_taskbar_hint(true);
    window.set_skip_pager_hint(true);
    window.set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    window.set_title(title);
    window.set_app_paintable(true);
    // A screen without an RGBA visual returns none, and the window then keeps the visual it has.
    if (auto visual = window.get_screen()->get_rgba_visual())
        gtk_widget_set_visual(GTK_WIDGET(window.gobj()), visual->gobj());
    keepRoundedShape(window, cornerRadius);
}

void placePanelWindow(Gtk::Window& window, const Rect& frame) {
    const Rect gdk = ScreenSpace::shared().toGdk(frame);
    // The size request is what fixes the size of a window that can't be resized by the user.
    window.set_size_request(int(std::lround(gdk.width)), int(std::lround(gdk.height)));
    window.resize(int(std::lround(gdk.width)), int(std::lround(gdk.height)));
    window.move(int(std::lround(gdk.x)), int(std::lround(gdk.y)));
}

void presentWithUserTime(Gtk::Window& window) {
    guint32 time = gtk_get_current_event_time();
    // Time 0 means no event is being handled. Before the window is realized there is nothing to
    // ask the server with, so the time stays 0.
    if (time == GDK_CURRENT_TIME && window.get_window()) time = gdk_x11_get_server_time(window.get_window()->gobj());
    gtk_window_present_with_time(window.gobj(), time);
}

} // namespace tav
