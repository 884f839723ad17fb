#include "support/PointerAim.hpp"

#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"

#include <gtkmm/container.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <optional>
#include <utility>

namespace tav::test {

namespace {

// The X window of the widget's top level, once it has one.
Window toplevelWindow(Gtk::Widget& widget) {
    Gtk::Widget* top = widget.get_toplevel();
    GdkWindow* window = top && top->get_window() ? top->get_window()->gobj() : nullptr;
    return window && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
}

// Whether the window is among those under the pointer, from the root down.
bool pointerOver(Display* display, Window window) {
    Window under = DefaultRootWindow(display);
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (!XQueryPointer(display, under, &root, &child, &rootX, &rootY, &x, &y, &mask) || child == 0) return false;
        if (child == window) return true;
        under = child;
    }
    return false;
}

std::optional<std::pair<int, int>> rootPoint(Gtk::Widget& widget, double fx, double fy) {
    Gtk::Widget* top = widget.get_toplevel();
    if (!top || !top->get_window()) return std::nullopt;
    int x = 0, y = 0;
    if (!widget.translate_coordinates(*top, int(widget.get_allocated_width() * fx),
                                      int(widget.get_allocated_height() * fy), x, y))
        return std::nullopt;
    int originX = 0, originY = 0;
    top->get_window()->get_origin(originX, originY);
    return std::pair{originX + x, originY + y};
}

Display* gdkDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

} // namespace

bool shownOnScreen(Gtk::Widget& widget) {
    const Window window = toplevelWindow(widget);
    XWindowAttributes attributes;
    return window && XGetWindowAttributes(gdkDisplay(), window, &attributes) && attributes.map_state == IsViewable;
}

bool pointerOnto(XTestDriver& input, Gtk::Widget& widget, double fx, double fy, double seconds) {
    return runUntil(
        [&] {
            if (!shownOnScreen(widget)) return false;
            const auto aim = rootPoint(widget, fx, fy);
            if (!aim) return false;
            // Onto it from beside it: a pointer that was there already when the window came is not seen by GTK
            // until it moves.
            input.moveTo(aim->first + 1, aim->second);
            input.moveTo(aim->first, aim->second);
            // The window manager may have moved the window meanwhile: aimed again then.
            return pointerOver(gdkDisplay(), toplevelWindow(widget)) && rootPoint(widget, fx, fy) == aim;
        },
        seconds);
}

} // namespace tav::test
