// Watches the screen for a program it did not start: prints "window T WIDTH HEIGHT" when the first window
// of the process tree rooted at PID is viewable, then "page T" when the centre of one of its windows shows the
// benchmark page's marker colour (#ff0080), T in seconds of the real-time clock, so a script compares them
// with the time it started the program. Prints "timeout" and exits 1 when either takes longer than
// SECONDS.
//   bench_screen_probe PID SECONDS
#include "ProcessTreeMemory.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using tav::bench::parentOf;

double now() {
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

bool inTree(pid_t pid, pid_t root) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parentOf(pid))
        if (pid == root) return true;
    return false;
}

// Windows vanish between listing and asking; those errors are expected.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::vector<Window> windowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                windows.push_back(reinterpret_cast<unsigned long*>(data)[i]);
        XFree(data);
    }
    return windows;
}

pid_t windowPid(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32 && count == 1) pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    const pid_t root = argc == 3 ? std::atoi(argv[1]) : 0;
    const double seconds = argc == 3 ? std::atof(argv[2]) : 0;
    Display* display = root > 0 && seconds > 0 ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        std::fprintf(stderr, "usage: bench_screen_probe PID SECONDS (with DISPLAY set)\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window screenRoot = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    const double deadline = now() + seconds;
    bool windowSeen = false;
    while (now() < deadline) {
        // Managed windows and, for pop-ups the window manager leaves alone, the root's own children.
        auto candidates = windowProperty(display, screenRoot, clientList);
        Window parent = 0, rootReturn = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, screenRoot, &rootReturn, &parent, &children, &count) && children) {
            candidates.insert(candidates.end(), children, children + count);
            XFree(children);
        }
        for (Window window : candidates) {
            const pid_t owner = windowPid(display, window, wmPid);
            if (owner <= 0 || !inTree(owner, root)) continue;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
                attributes.width < 100 || attributes.height < 100)
                continue;
            if (!windowSeen) {
                std::printf("window %.3f %d %d\n", now(), attributes.width, attributes.height);
                std::fflush(stdout);
                windowSeen = true;
            }
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, screenRoot, attributes.width / 2, attributes.height / 2, &x, &y,
                                  &child);
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            XImage* image = XGetImage(display, screenRoot, x, y, 1, 1, AllPlanes, ZPixmap);
            if (!image) continue;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
            if (red > 240 && green < 16 && blue > 112 && blue < 144) {
                std::printf("page %.3f\n", now());
                XCloseDisplay(display);
                return 0;
            }
        }
        usleep(5000);
    }
    std::printf("timeout\n");
    XCloseDisplay(display);
    return 1;
}
