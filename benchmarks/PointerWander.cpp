// Pointer input through XTest for the idle benchmark:
//   bench_pointer_wander wander SECONDS   round and round in the middle of the screen, never near an edge:
//                                         the motion of a person working in other programs
//   bench_pointer_wander click X Y        a left click at a root point
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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
    } else if (argc == 4 && std::strcmp(argv[1], "click") == 0) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        std::fprintf(stderr, "usage: bench_pointer_wander wander SECONDS | click X Y\n");
        rc = 2;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return rc;
}
