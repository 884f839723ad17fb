/*
 * Works from GTK's list of toplevels to tell whether the program is active, to hide the marked
 * windows with their dialogs, and to show them again. hide and activate share hidden_, whose
 * pointers are looked up against the live list and not followed. Giving up the active state goes
 * through X instead: the window manager is asked to activate the topmost window that is not ours.
 */
#include "platform/AppActivation.hpp"

#include "platform/GOwned.hpp"
#include "platform/HotKeyService.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <vector>

namespace tav {

namespace {

std::vector<GtkWindow*> ourToplevels() {
    std::vector<GtkWindow*> windows;
    // The windows are not referenced here, so the returned pointers hold only while the windows
    // live.
    const GListBox list(gtk_window_list_toplevels());
    for (GList* item = list.get(); item; item = item->next)
        windows.push_back(GTK_WINDOW(item->data));
    return windows;
}

bool hiddenWithApp(GtkWindow* window) { return g_object_get_data(G_OBJECT(window), AppActivation::kHiddenWithAppKey); }

// The dialogs in front of such a window go and come with it.
bool goesWithApp(GtkWindow* window) {
    // Only the direct parent is looked at, so a dialog of a dialog needs its own mark or a marked
    // parent.
    GtkWindow* parent = gtk_window_get_transient_for(window);
    return hiddenWithApp(window) || (parent && hiddenWithApp(parent));
}

// The managed windows from bottom to top, as the window manager lists them (empty without one).
std::vector<Window> clientStacking(Display* display, Window root) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    std::vector<Window> windows;
    if (XGetWindowProperty(display, root, list, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        // Xlib returns 32-bit format items as unsigned longs, even where a long has 64 bits, so
        // the data must be read at that width.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    // Freed outside the check, since a property of another format also comes back with a buffer.
    if (data) XFree(data);
    return windows;
}

} // namespace

void AppActivation::markHiddenWithApp(GtkWindow* window) {
    // The value just has to be non-null, as hiddenWithApp tests the pointer itself.
    g_object_set_data(G_OBJECT(window), kHiddenWithAppKey, GINT_TO_POINTER(1));
}

std::uint32_t AppActivation::newerTime(std::uint32_t a, std::uint32_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    // X times wrap at 32 bits, so the sign of the difference decides: for a = 0xFFFFFFF0 and b =
    // 0x10, b - a is 0x20, so b is newer though smaller.
    return std::int32_t(b - a) > 0 ? b : a;
}

std::uint32_t AppActivation::latestUserTime(std::uint32_t other) {
    GdkDisplay* display = gdk_display_get_default();
    // Without an X11 display this is 0, which newerTime takes as no time, leaving the other one.
    const std::uint32_t own = display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_user_time(display) : 0;
    return newerTime(own, other);
}

std::uint32_t AppActivation::userEventTime() const { return latestUserTime(hotKeys_.lastEventTime()); }

bool AppActivation::isActive() const {
    for (GtkWindow* window : ourToplevels())
        if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_is_active(window)) return true;
    return false;
}

void AppActivation::activate() {
    // Only windows that still exist come back; a closed pad's window is gone from the list.
    for (GtkWindow* window : ourToplevels())
        if (hidden_.count(window)) gtk_widget_show(GTK_WIDGET(window));
    // Also drops the entries of closed windows, so the next hide starts from an empty set.
    hidden_.clear();
}

void AppActivation::hide() {
    for (GtkWindow* window : ourToplevels()) {
        // Windows already out of sight are not recorded, so activate does not bring up one that
        // was hidden for another reason.
        if (!goesWithApp(window) || !gtk_widget_get_visible(GTK_WIDGET(window))) continue;
        gtk_widget_hide(GTK_WIDGET(window));
        hidden_.insert(window);
    }
}

void AppActivation::deactivate() {
    // When none of our windows is active, the focus is elsewhere already and must not be moved.
    if (!isActive()) return;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay)) return;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    const Window root = DefaultRootWindow(display);
    std::set<Window> ours;
    // A window not yet realized has no X window and is left out.
    for (GtkWindow* window : ourToplevels())
        if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window))) ours.insert(gdk_x11_window_get_xid(w));
    const auto stacking = clientStacking(display, root);
    // The list runs bottom to top, so it is read backwards: for A, ours, B, ours the request goes
    // to B. With no foreign window nothing is sent.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (ours.count(*it)) continue;
        // Asked as a pager would, so the window manager does not refuse it as focus stealing.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *it;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        // Sent to the root window with these masks, the message reaches the window manager rather
        // than the target window.
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        // Xlib buffers requests, so without the flush this one could wait.
        XFlush(display);
        return;
    }
}

} // namespace tav
