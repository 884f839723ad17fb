/*
 * Queues two XTest pointer motions on a private display connection and lets one XSync carry both
 * to the X server.
 */
#include "support/PointerBrush.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tav::test {

void brushPast(int viaX, int viaY, int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XTestFakeMotionEvent(display, -1, viaX, viaY, CurrentTime);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace tav::test
