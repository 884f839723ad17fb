/*
 * Lists GDK's monitors as pad screens, each with its frame and work area converted against the
 * primary monitor's geometry, and finds the one that holds the pointer. A built list is kept and
 * handed out again until a GDK signal or a property change on the root window drops it. Dropping
 * only clears the list; the next query rebuilds it, so several changes in a row cost one rebuild.
 * Keeping hinges on the X listener made in the constructor.
 */
#include "pads/GdkScreenSource.hpp"

#include "platform/ScreenSpace.hpp"
#include "platform/X11EventConnection.hpp"

#include <gdk/gdk.h>

#include <X11/Xlib.h>

#include <string_view>

namespace tav {

namespace {

// GDK may name no primary, so the first monitor stands in; the result is still null when the
// display has none.
GdkMonitor* primaryMonitor(GdkDisplay* display) {
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    return primary ? primary : gdk_display_get_monitor(display, 0);
}

Rect rectOf(const GdkRectangle& r) { return {double(r.x), double(r.y), double(r.width), double(r.height)}; }

PadScreen screenOf(GdkMonitor* monitor, const Rect& primary, bool isPrimary) {
    GdkRectangle geometry, workarea;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workarea);
    const char* model = gdk_monitor_get_model(monitor);
    const char* maker = gdk_monitor_get_manufacturer(monitor);
    const MonitorInfo info{rectOf(geometry), isPrimary, model ? model : "", maker ? maker : ""};
    return {ScreenSpace::fromGdk(rectOf(geometry), primary), ScreenSpace::fromGdk(rectOf(workarea), primary),
            ScreenSpace::displayNumber(info)};
}

} // namespace

GdkScreenSource::GdkScreenSource(X11EventConnection& connection) : connection_(connection) {
    // Swapped: every handler gets this source first, whatever the signal's own arguments.
    auto forgetKept = G_CALLBACK(+[](GdkScreenSource* self) { self->forget(); });
    // Each handler is noted with its object so the destructor can disconnect it; one left behind
    // would call into a destroyed source.
    auto connect = [&](gpointer object, const char* signal) {
        handlers_.emplace_back(G_OBJECT(object), g_signal_connect_swapped(object, signal, forgetKept, this));
    };
    if (GdkScreen* screen = gdk_screen_get_default()) {
        connect(screen, "monitors-changed");
        connect(screen, "size-changed");
    }
    if (GdkDisplay* display = gdk_display_get_default()) {
        connect(display, "monitor-added");
        connect(display, "monitor-removed");
    }
    // Leaving here keeps listener_ at 0, which screens() takes as the sign to keep no list.
    if (!connection_.isOpen()) return;
    listener_ = connection_.addListener([this](const XEvent& event) {
        if (event.type == PropertyNotify && event.xproperty.window == connection_.rootWindow() &&
            isWorkAreaProperty(event.xproperty.atom))
            forget();
    });
}

GdkScreenSource::~GdkScreenSource() {
    if (listener_) connection_.removeListener(listener_);
    for (auto [object, id] : handlers_)
        g_signal_handler_disconnect(object, id);
}

// The window manager's work area, GTK's own per-desktop work areas, and the desktop that picks one of them.
bool GdkScreenSource::isWorkAreaProperty(unsigned long atom) {
    // Asking for an atom's name is a round trip to the X server, so the answer, yes or no, is
    // remembered per atom.
    if (auto it = workAreaAtoms_.find(atom); it != workAreaAtoms_.end()) return it->second;
    bool relevant = false;
    if (char* name = XGetAtomName(connection_.display(), atom)) {
        const std::string_view n(name);
        relevant = n == "_NET_WORKAREA" || n == "_NET_CURRENT_DESKTOP" || n.starts_with("_GTK_WORKAREAS_D");
        XFree(name);
    }
    return workAreaAtoms_[atom] = relevant;
}

Rect GdkScreenSource::primaryGeometry() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = display ? primaryMonitor(display) : nullptr;
    if (!primary) return {};
    GdkRectangle g;
    gdk_monitor_get_geometry(primary, &g);
    return rectOf(g);
}

std::vector<PadScreen> GdkScreenSource::screens() const {
    if (kept_) return *kept_;
    std::vector<PadScreen> result;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return result;
    GdkMonitor* primary = primaryMonitor(display);
    const Rect p = primaryGeometry();
    // The primary goes first and the loop passes over it, so it is not listed twice.
    if (primary) result.push_back(screenOf(primary, p, true));
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor != primary) result.push_back(screenOf(monitor, p, false));
    }
    if (listener_) kept_ = result;
    return result;
}

std::optional<PadScreen> GdkScreenSource::screenUnderMouse() const {
    const auto pointer = ScreenSpace::shared().mouseLocation();
    if (!pointer) return std::nullopt;
    for (const auto& screen : screens()) {
        const Rect& f = screen.frame;
        // The far edges are exclusive, so screens that touch never both match: with frames from 0
        // to 1920 and 1920 to 3840, x = 1920 falls only in the second.
        if (pointer->x >= f.x && pointer->x < f.maxX() && pointer->y >= f.y && pointer->y < f.maxY()) return screen;
    }
    return std::nullopt;
}

} // namespace tav
