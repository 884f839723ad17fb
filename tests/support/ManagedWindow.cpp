#include "support/ManagedWindow.hpp"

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
        mapped_ |= e.type == MapNotify && e.xmap.window == window_;
    }
    if (!mapped_) return false;
    int wx = 0, wy = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &wx, &wy, &child);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long top = 0;
    if (XGetWindowProperty(display_, window_, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 4)
        top = reinterpret_cast<long*>(data)[2];
    if (data) XFree(data);
    x = wx + 200;
    y = wy - int(top / 2);
    return top > 0;
}

} // namespace tav::test
