#include "platform/X11GlobalPointerMonitor.hpp"

#include "platform/PointerWalk.hpp"
#include "platform/X11EventConnection.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace tav {

namespace {

// Whether the pointer is over one of this process's windows. GDK answers only when the innermost window under
// the pointer is its own: over a window another client put inside ours (as the engine may while a page starts),
// a click into a pad counted as outside and slid it out. A window that goes away during the walk is an error the
// walk expects, not one to report.
bool pointerOverOurWindow() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const PointerWalk walk{
        [&](unsigned long window) -> std::optional<unsigned long> {
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned mask = 0;
            gdk_x11_display_error_trap_push(display);
            const bool answered = XQueryPointer(xdisplay, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
            gdk_x11_display_error_trap_pop_ignored(display);
            if (!answered) return std::nullopt;
            return child;
        },
        [&](unsigned long window) { return gdk_x11_window_lookup_for_display(display, window) != nullptr; }};
    return walk.overOurWindow(DefaultRootWindow(xdisplay));
}

int scaleFactor() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen ? std::max(1, gdk_window_get_scale_factor(gdk_screen_get_root_window(screen))) : 1;
}

} // namespace

X11GlobalPointerMonitor::X11GlobalPointerMonitor(X11EventConnection& connection) : connection_(connection) {}

X11GlobalPointerMonitor::~X11GlobalPointerMonitor() { remove(); }

void X11GlobalPointerMonitor::install(Handler handler) {
    handler_ = std::move(handler);
    if (listener_) return;
    refreshPointerMapping();
    listener_ = connection_.addListener([this](const XEvent& e) { handle(e); });
    connection_.retainRawButtons();
}

void X11GlobalPointerMonitor::remove() {
    if (!listener_) return;
    endGesture();
    connection_.removeListener(listener_);
    connection_.releaseRawButtons();
    listener_ = 0;
    handler_ = nullptr;
}

void X11GlobalPointerMonitor::refreshPointerMapping() {
    pointerMapping_.clear();
    Display* d = connection_.display();
    if (!d) return;
    unsigned char map[256];
    const int n = XGetPointerMapping(d, map, sizeof map);
    pointerMapping_.assign(map, map + std::max(0, n));
}

int X11GlobalPointerMonitor::logicalButton(int physical) const {
    if (physical >= 1 && std::size_t(physical) <= pointerMapping_.size()) return pointerMapping_[physical - 1];
    return physical;
}

bool X11GlobalPointerMonitor::pointerPosition(double& x, double& y) const {
    Display* d = connection_.display();
    if (!d) return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, connection_.rootWindow(), &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    // Thresholds are in points; XInput reports device pixels.
    const int scale = scaleFactor();
    x = double(rx) / scale;
    y = double(ry) / scale;
    return true;
}

void X11GlobalPointerMonitor::endGesture() {
    if (motionHeld_) connection_.releaseRawMotion();
    motionHeld_ = false;
    pressed_ = false;
    ours_ = false;
}

void X11GlobalPointerMonitor::handle(const XEvent& e) {
    if (e.type == MappingNotify) {
        if (e.xmapping.request == MappingPointer) refreshPointerMapping();
        return;
    }
    if (e.type != GenericEvent || e.xcookie.extension != connection_.xinputOpcode() || !e.xcookie.data) return;
    const auto* raw = static_cast<const XIRawEvent*>(e.xcookie.data);
    Event event;
    event.time = std::uint32_t(raw->time);
    switch (e.xcookie.evtype) {
    case XI_RawButtonPress:
        if (logicalButton(raw->detail) != 1 || pressed_) return;
        pressed_ = true;
        ours_ = pointerOverOurWindow();
        if (ours_) return;
        // Drags stand out only while the button is down.
        connection_.retainRawMotion();
        motionHeld_ = true;
        event.kind = Kind::LeftMouseDown;
        break;
    case XI_RawMotion:
        if (!pressed_ || ours_) return;
        event.kind = Kind::LeftMouseDragged;
        break;
    case XI_RawButtonRelease: {
        if (logicalButton(raw->detail) != 1 || !pressed_) return;
        const bool ours = ours_;
        endGesture();
        if (ours) return;
        event.kind = Kind::LeftMouseUp;
        break;
    }
    default:
        return;
    }
    if (!pointerPosition(event.x, event.y)) return;
    if (handler_) handler_(event);
}

} // namespace tav
