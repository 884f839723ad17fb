// Watches the main pad's window from a second X client while a global shortcut slides it in and out:
//   bench_slide_frames PID SLIDES KEYCODE-NAME MODIFIERS...
// e.g. bench_slide_frames 1234 10 k Control_L Alt_L. Each slide is started by the shortcut (XTest) and followed
// for a second. Per slide it prints the positions the window took (origins of the window manager's frame around
// the pad), the distinct geometries it showed (two per position when a move and a resize go separately), the
// geometries that opened a strip between the screen edge and the pad, and the main thread's CPU (schedstat).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    double ms = 0; // since the shortcut was sent; not part of the geometry
    auto tie() const { return std::tie(x, y, w, h); }
    bool operator<(const Geometry& o) const { return tie() < o.tie(); }
    bool operator==(const Geometry& o) const { return tie() == o.tie(); }
};

long long mainThreadNs(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
}

bool isPadClient(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return false;
    const bool ours = hint.res_name && std::strstr(hint.res_name, "tavloren");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!ours) return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(d, w, &a) && a.width >= 300 && a.height >= 200 && !a.override_redirect;
}

// The pad is the largest of our managed windows; it is found once and keeps its X window.
Window findPad(Display* d) {
    Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        auto* windows = reinterpret_cast<Window*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (isPadClient(d, windows[i])) found = windows[i];
        XFree(data);
    }
    return found;
}

Window parentOf(Display* d, Window w) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    return parent;
}

struct Slide {
    std::vector<Geometry> frames; // in arrival order, repeats dropped
    int positions = 0;            // origins the window passed through; a resize in place is none
    int strips = 0;
    double cpuMs = 0;
    bool in = false;
};

// A geometry opens a strip when the pad's edge on the screen side has left the screen edge before the whole
// pad has: the next geometry covers more toward that edge again.
int countStrips(const std::vector<Geometry>& f, bool right, bool in) {
    int strips = 0;
    for (size_t i = 1; i + 1 < f.size(); ++i) {
        const int edge = right ? f[i].x + f[i].w : f[i].x;
        const int before = right ? f[i - 1].x + f[i - 1].w : f[i - 1].x;
        const int next = right ? f[i + 1].x + f[i + 1].w : f[i + 1].x;
        // Sliding in, the outer edge only ever moves inward; sliding out, only outward.
        const bool back = right ? (in ? next > edge : edge < before) : (in ? next < edge : edge > before);
        if (back) ++strips;
    }
    return strips;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_slide_frames PID SLIDES KEY [MODIFIER...]\n");
        return 2;
    }
    const int pid = std::atoi(argv[1]);
    const int slides = std::atoi(argv[2]);
    Display* d = XOpenDisplay(nullptr);
    int ev = 0, er = 0, ma = 0, mi = 0;
    if (!d || !XTestQueryExtension(d, &ev, &er, &ma, &mi)) {
        std::fprintf(stderr, "bench_slide_frames: no X display with XTEST\n");
        return 1;
    }
    std::vector<KeyCode> keys;
    // Modifiers down first, the key last.
    for (int i = 4; i < argc; ++i)
        keys.push_back(XKeysymToKeycode(d, XStringToKeysym(argv[i])));
    keys.push_back(XKeysymToKeycode(d, XStringToKeysym(argv[3])));

    Window pad = 0;
    for (int i = 0; i < 300 && !pad; ++i) {
        pad = findPad(d);
        if (!pad) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!pad) {
        std::fprintf(stderr, "bench_slide_frames: no pad window\n");
        return 1;
    }
    const int screenW = DisplayWidth(d, DefaultScreen(d));
    XSelectInput(d, pad, StructureNotifyMask);
    Window frame = parentOf(d, pad);
    if (frame && frame != DefaultRootWindow(d)) XSelectInput(d, frame, StructureNotifyMask);
    XSync(d, False);

    std::vector<Slide> results;
    for (int s = 0; s < slides; ++s) {
        Slide slide;
        const long long cpuBefore = mainThreadNs(pid);
        for (KeyCode k : keys)
            XTestFakeKeyEvent(d, k, True, CurrentTime);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            XTestFakeKeyEvent(d, *it, False, CurrentTime);
        XFlush(d);
        const auto sent = Clock::now();
        const auto end = sent + std::chrono::milliseconds(1000);
        bool mapped = false, unmapped = false;
        for (;;) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == ReparentNotify && e.xreparent.window == pad) {
                    frame = e.xreparent.parent;
                    if (frame != DefaultRootWindow(d)) XSelectInput(d, frame, StructureNotifyMask);
                } else if (e.type == MapNotify && e.xmap.window == pad) {
                    mapped = true;
                } else if (e.type == UnmapNotify && e.xunmap.window == pad) {
                    unmapped = true;
                } else if (e.type == ConfigureNotify && e.xconfigure.window == frame && frame) {
                    const Geometry g{e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height,
                                     std::chrono::duration<double, std::milli>(Clock::now() - sent).count()};
                    if (slide.frames.empty() || !(slide.frames.back() == g)) slide.frames.push_back(g);
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) break;
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, int(left));
        }
        for (size_t i = 0; i < slide.frames.size(); ++i)
            if (i == 0 || slide.frames[i].x != slide.frames[i - 1].x || slide.frames[i].y != slide.frames[i - 1].y)
                ++slide.positions;
        slide.cpuMs = double(mainThreadNs(pid) - cpuBefore) / 1e6;
        slide.in = mapped || (!unmapped && s % 2 == 1);
        if (!slide.frames.empty()) {
            const Geometry& last = slide.frames.back();
            const bool right = last.x + last.w / 2 > screenW / 2;
            slide.strips = countStrips(slide.frames, right, slide.in);
        }
        if (std::getenv("TAV_BENCH_VERBOSE"))
            std::printf(
                "  sent at %lld us\n",
                (long long)std::chrono::duration_cast<std::chrono::microseconds>(sent.time_since_epoch()).count());
        std::printf("slide %2d %-3s positions %3d  geometries %3zu  strips %2d  main thread %6.1f ms\n", s,
                    slide.in ? "in" : "out", slide.positions, slide.frames.size(), slide.strips, slide.cpuMs);
        if (std::getenv("TAV_BENCH_VERBOSE"))
            for (const auto& g : slide.frames)
                std::printf("    %7.1f ms  %d,%d %dx%d\n", g.ms, g.x, g.y, g.w, g.h);
        results.push_back(slide);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (bool in : {true, false}) {
        std::vector<double> positions, geometries, cpu;
        int strips = 0;
        for (const auto& r : results) {
            if (r.in != in) continue;
            positions.push_back(double(r.positions));
            geometries.push_back(double(r.frames.size()));
            cpu.push_back(r.cpuMs);
            strips += r.strips;
        }
        if (positions.empty()) continue;
        std::printf(
            "slide-%-3s (%zu): positions median %.1f min %.0f  geometries/position %.2f  strips %d  main thread "
            "median %.1f ms\n",
            in ? "in" : "out", positions.size(), median(positions),
            *std::min_element(positions.begin(), positions.end()), median(geometries) / median(positions), strips,
            median(cpu));
    }
    XCloseDisplay(d);
    return 0;
}
