#include "web/fullscreen/FullscreenHostWindow.hpp"

#include "platform/GOwned.hpp"

#include <gtk/gtk.h>

namespace tav {

namespace {

bool anyButtonDown(GtkWidget* widget) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!pointer || !window) return false;
    GdkModifierType mask{};
    gdk_device_get_state(pointer, window, nullptr, &mask);
    return (mask & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK)) != 0;
}

} // namespace

FullscreenHostWindow::FullscreenHostWindow(GtkWidget* view, GtkWidget* home, Events events)
    : view_(view),
      home_(home),
      events_(std::move(events)) {}

FullscreenHostWindow::~FullscreenHostWindow() { dropWindow(); }

void FullscreenHostWindow::dropWindow() {
    if (!window_) return;
    g_signal_handlers_disconnect_by_data(window_, this);
    activeHandler_ = 0;
    moveBack();
    gtk_widget_destroy(window_);
    window_ = nullptr;
    fullscreen_ = false;
}

void FullscreenHostWindow::enter() {
    if (!window_) {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
        g_signal_connect(window_, "window-state-event", G_CALLBACK(stateChanged), this);
        // Closing it from the window manager only ends the full screen; the engine view lives on in its pad.
        g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    }
    if (!holding_) {
        // Held across the move: the container's reference goes with the removal.
        const auto held = GRef<GtkWidget>::retain(view_);
        if (GtkWidget* parent = gtk_widget_get_parent(view_)) gtk_container_remove(GTK_CONTAINER(parent), view_);
        gtk_container_add(GTK_CONTAINER(window_), view_);
        holding_ = true;
    }
    gtk_widget_show(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

void FullscreenHostWindow::willExit() {
    if (activeHandler_) g_signal_handler_disconnect(window_, activeHandler_);
    activeHandler_ = 0;
    if (fullscreen_ || !holding_) return;
    // Left before the window manager made the window full screen: no state change will tell, so this is the end.
    dropWindow();
    if (events_.exited) events_.exited();
}

void FullscreenHostWindow::moveBack() {
    if (!holding_) return;
    holding_ = false;
    const auto held = GRef<GtkWidget>::retain(view_);
    gtk_container_remove(GTK_CONTAINER(window_), view_);
    gtk_container_add(GTK_CONTAINER(home_), view_);
}

int FullscreenHostWindow::stateChanged(GtkWidget*, GdkEventWindowState* event, FullscreenHostWindow* self) {
    if (!(event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)) return FALSE;
    const bool fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    if (fullscreen && !self->fullscreen_) {
        self->fullscreen_ = true;
        if (!self->activeHandler_)
            self->activeHandler_ =
                g_signal_connect(self->window_, "notify::is-active", G_CALLBACK(activeChanged), self);
    } else if (!fullscreen && self->fullscreen_) {
        // A fresh window each time: one shown again would come back with the window manager's last state.
        self->dropWindow();
        if (self->events_.exited) self->events_.exited();
    }
    return FALSE;
}

void FullscreenHostWindow::activeChanged(GObject* window, GParamSpec*, FullscreenHostWindow* self) {
    if (!gtk_window_is_active(GTK_WINDOW(window)) || !anyButtonDown(GTK_WIDGET(window))) return;
    if (self->events_.activatedByClick) self->events_.activatedByClick();
}

} // namespace tav
