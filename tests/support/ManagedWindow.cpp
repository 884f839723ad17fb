/*
 * Opens an X connection of its own, maps a plain window and works out where its title bar lies.
 * titleBar is meant to be called repeatedly: each call takes in the events that have come since.
 */
#include "support/ManagedWindow.hpp"

#include "support/WindowProperties.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tav::test {

ManagedWindow::ManagedWindow() : display_(XOpenDisplay(nullptr)) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 300, 250, 400, 300, 0, 0, 0xa0a0a0);
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapWindow(display_, window_);
    XSync(display_, False);
}

ManagedWindow::~ManagedWindow() { XCloseDisplay(display_); }

bool ManagedWindow::titleBar(int& x, int& y) {
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        // Stays set once seen, since a map event is delivered only once.
        mapped_ |= e.type == MapNotify && e.xmap.window == window_;
    }
    if (!mapped_) return false;
    int wx = 0, wy = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &wx, &wy, &child);
    const auto extents = longsProperty(display_, window_, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // The extents are left, right, top and bottom. A window at y 280 with a top of 30 gives y 265,
    // the middle of the bar.
    const long top = extents.size() == 4 ? long(extents[2]) : 0;
    x = wx + 200;
    y = wy - int(top / 2);
    return top > 0;
}

} // namespace tav::test
