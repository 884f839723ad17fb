// Pointer input through XTest for the idle benchmark:
//   bench_pointer_wander wander SECONDS   round and round in the middle of the screen, never near an edge:
//                                         the motion of a person working in other programs
//   bench_pointer_wander click X Y        a left click at a root point
//   bench_pointer_wander drag SECONDS     a window of its own dragged about by its title bar for the first
//                                         half, resized with Alt+right drag for the second: the window
//                                         manager moves its frame on every motion, the stacking unchanged
//   bench_pointer_wander drags SECONDS    the same window dragged by its title bar in short strokes, one every
//                                         three seconds (a second of motion, then a pause): what each drag's
//                                         start and end cost
//   bench_pointer_wander wheel SECONDS    the wheel turned over a window of its own, ten notches a second:
//                                         reading a long page in another program
//   bench_pointer_wander still SECONDS    a window of its own shown and left alone: what the drag's own
//                                         window costs, mapped, focused and destroyed, without the drag
//   bench_pointer_wander keyboard         Shift tapped once: at the first key from XTest's keyboard X tells
//                                         every client of a new keyboard, which the drag's Alt would pay for
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

long wander(Display* display, double seconds) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const double radius = std::min(width, height) / 4.0;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto next = start;
    long moves = 0;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
        if (elapsed >= seconds) break;
        XTestFakeMotionEvent(display, -1, int(width / 2 + radius * std::cos(elapsed * 2.0)),
                             int(height / 2 + radius * std::sin(elapsed * 2.0)), CurrentTime);
        XFlush(display);
        ++moves;
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    return moves;
}

// Circles the pointer about (cx, cy) with a button held for the given time, 100 motions a second.
long circleHeld(Display* display, int cx, int cy, double radius, double seconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto next = start;
    long moves = 0;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
        if (elapsed >= seconds) break;
        XTestFakeMotionEvent(display, -1, int(cx + radius * std::sin(elapsed * 3.0)),
                             int(cy - radius + radius * std::cos(elapsed * 3.0)), CurrentTime);
        XFlush(display);
        ++moves;
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    return moves;
}

void pressAt(Display* display, int x, int y, unsigned button) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
    // The window manager starts a drag only once the pointer has gone some way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// A window of its own in the middle of the screen, framed, placed and focused by the window manager.
Window ownWindow(Display* display, const char* name) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), width / 2 - 200, height / 2 - 150,
                                              400, 300, 0, 0, 0xa0a0a0);
    XStoreName(display, window, name);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent e; XNextEvent(display, &e), e.type != MapNotify;) {
    }
    // Give the window manager time to frame, place and focus it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    XSync(display, False);
    return window;
}

long wheel(Display* display, double seconds) {
    const Window window = ownWindow(display, "bench-wheel");
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 200, 150, &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto next = start;
    long notches = 0;
    while (std::chrono::duration<double>(clock::now() - start).count() < seconds) {
        // Down for a second, then up, so nothing drifts.
        const unsigned button = (notches / 10) % 2 ? 4 : 5;
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
        ++notches;
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return notches;
}

long still(Display* display, double seconds) {
    const Window window = ownWindow(display, "bench-still");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    XDestroyWindow(display, window);
    XSync(display, False);
    return 0;
}

long drag(Display* display, double seconds) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Window root = DefaultRootWindow(display);
    const Window window = ownWindow(display, "bench-drag");

    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    long top = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && count == 4)
        top = reinterpret_cast<long*>(data)[2];
    if (data) XFree(data);

    const double radius = std::min(width, height) / 8.0;
    const int titleX = x + 200, titleY = y - int(std::max(1L, top / 2));
    pressAt(display, titleX, titleY, 1);
    long moves = circleHeld(display, titleX, titleY, radius, seconds / 2);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);

    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    XTestFakeKeyEvent(display, alt, True, CurrentTime);
    pressAt(display, x + 350, y + 250, 3);
    moves += circleHeld(display, x + 350, y + 250, radius / 2, seconds / 2);
    XTestFakeButtonEvent(display, 3, False, CurrentTime);
    XTestFakeKeyEvent(display, alt, False, CurrentTime);
    XDestroyWindow(display, window);
    XSync(display, False);
    return moves;
}

long drags(Display* display, double seconds) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Window root = DefaultRootWindow(display);
    const Window window = ownWindow(display, "bench-drags");
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    long strokes = 0;
    while (std::chrono::duration<double>(clock::now() - start).count() + 3 <= seconds) {
        const auto began = clock::now();
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, 200, 0, &x, &y, &child);
        // Just above the client area: the title bar; the strokes go back and forth so the window stays put.
        pressAt(display, x, y - 5, 1);
        const int dx = strokes % 2 ? -1 : 1;
        for (int step = 1; step <= 100; ++step) {
            XTestFakeMotionEvent(display, -1, std::clamp(x + dx * step, 0, width - 1),
                                 std::clamp(y - 5 + dx * step / 2, 0, height - 1), CurrentTime);
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        ++strokes;
        std::this_thread::sleep_until(began + std::chrono::seconds(3));
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return strokes;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "bench_pointer_wander: no X display with XTEST\n");
        return 1;
    }
    int rc = 0;
    if (argc == 3 && std::strcmp(argv[1], "wander") == 0) {
        std::printf("%ld\n", wander(display, std::atof(argv[2])));
    } else if (argc == 3 && std::strcmp(argv[1], "wheel") == 0) {
        std::printf("%ld\n", wheel(display, std::atof(argv[2])));
    } else if (argc == 3 && std::strcmp(argv[1], "still") == 0) {
        std::printf("%ld\n", still(display, std::atof(argv[2])));
    } else if (argc == 3 && std::strcmp(argv[1], "drags") == 0) {
        std::printf("%ld\n", drags(display, std::atof(argv[2])));
    } else if (argc == 3 && std::strcmp(argv[1], "drag") == 0) {
        std::printf("%ld\n", drag(display, std::atof(argv[2])));
    } else if (argc == 2 && std::strcmp(argv[1], "keyboard") == 0) {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    } else if (argc == 4 && std::strcmp(argv[1], "click") == 0) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        std::fprintf(stderr, "usage: bench_pointer_wander wander SECONDS | still SECONDS | drag SECONDS |\n"
                             "  drags SECONDS | wheel SECONDS | click X Y | keyboard\n");
        rc = 2;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return rc;
}
