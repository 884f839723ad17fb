/*
 * Acts as the tray manager of the X screen, so that icons embed themselves in a socket the test
 * can find and click. The constructor shows the window, takes the tray selection, announces it and
 * then installs the event filter. Docking requests reach that filter as client messages while the
 * GTK main loop runs, so hasDocked turns true only after the loop has turned.
 */
#include "support/FakeSystemTray.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtkx.h>

namespace tav::test {
namespace {

constexpr long requestDock = 0;

} // namespace

FakeSystemTray::FakeSystemTray() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window_), 600, 20);
    gtk_window_set_default_size(GTK_WINDOW(window_), 64, 64);
    socket_ = gtk_socket_new();
    gtk_widget_set_size_request(socket_, 48, 48);
    gtk_container_add(GTK_CONTAINER(window_), socket_);
    gtk_widget_show_all(window_);

    // The GDK window exists only once the widget is realized, which showing it has done.
    GdkWindow* manager = gtk_widget_get_window(window_);
    GdkDisplay* display = gdk_window_get_display(manager);
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const Window managerId = GDK_WINDOW_XID(manager);
    const Atom selection = XInternAtom(xdisplay, "_NET_SYSTEM_TRAY_S0", False);
    const guint32 time = gdk_x11_get_server_time(manager);
    XSetSelectionOwner(xdisplay, selection, managerId, time);
    // Asking for the owner back is the test of success, as XSetSelectionOwner reports no refusal.
    owned_ = XGetSelectionOwner(xdisplay, selection) == managerId;

    // Icons that start later learn of the tray from the MANAGER message on the root window.
    XClientMessageEvent manage{};
    manage.type = ClientMessage;
    manage.window = DefaultRootWindow(xdisplay);
    manage.message_type = XInternAtom(xdisplay, "MANAGER", False);
    manage.format = 32;
    manage.data.l[0] = time;
    manage.data.l[1] = static_cast<long>(selection);
    manage.data.l[2] = static_cast<long>(managerId);
    XSendEvent(xdisplay, DefaultRootWindow(xdisplay), False, StructureNotifyMask, reinterpret_cast<XEvent*>(&manage));
    XFlush(xdisplay);
    gdk_window_add_filter(manager, &FakeSystemTray::filter, this);
}

FakeSystemTray::~FakeSystemTray() {
    // The filter is removed while the GDK window still exists; destroying the widget first would
    // leave none to fetch.
    gdk_window_remove_filter(gtk_widget_get_window(window_), &FakeSystemTray::filter, this);
    gtk_widget_destroy(window_);
}

bool FakeSystemTray::hasDocked() const { return gtk_socket_get_plug_window(GTK_SOCKET(socket_)) != nullptr; }

// Call only once hasDocked is true, since the plug window is used unchecked. A 48 by 48 icon with
// its origin at (608, 28) gives (632, 52).
void FakeSystemTray::iconCentre(int& x, int& y) const {
    GdkWindow* plug = gtk_socket_get_plug_window(GTK_SOCKET(socket_));
    int ox = 0, oy = 0;
    gdk_window_get_origin(plug, &ox, &oy);
    x = ox + gdk_window_get_width(plug) / 2;
    y = oy + gdk_window_get_height(plug) / 2;
}

GdkFilterReturn FakeSystemTray::filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* event = static_cast<XEvent*>(xevent);
    if (event->type != ClientMessage) return GDK_FILTER_CONTINUE;
    auto* tray = static_cast<FakeSystemTray*>(self);
    Display* xdisplay = event->xclient.display;
    if (event->xclient.message_type != XInternAtom(xdisplay, "_NET_SYSTEM_TRAY_OPCODE", False)) {
        return GDK_FILTER_CONTINUE;
    }
    // For a dock request, data.l[2] carries the icon's window. Other opcodes are swallowed without
    // effect.
    if (event->xclient.data.l[1] == requestDock) {
        gtk_socket_add_id(GTK_SOCKET(tray->socket_), static_cast<Window>(event->xclient.data.l[2]));
    }
    return GDK_FILTER_REMOVE;
}

} // namespace tav::test
