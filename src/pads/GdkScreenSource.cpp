#include "pads/GdkScreenSource.hpp"

#include "platform/ScreenSpace.hpp"

#include <gdk/gdk.h>

namespace tav {

namespace {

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

Rect GdkScreenSource::primaryGeometry() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = display ? primaryMonitor(display) : nullptr;
    if (!primary) return {};
    GdkRectangle g;
    gdk_monitor_get_geometry(primary, &g);
    return rectOf(g);
}

std::vector<PadScreen> GdkScreenSource::screens() const {
    std::vector<PadScreen> result;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return result;
    GdkMonitor* primary = primaryMonitor(display);
    const Rect p = primaryGeometry();
    if (primary) result.push_back(screenOf(primary, p, true));
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor != primary) result.push_back(screenOf(monitor, p, false));
    }
    return result;
}

std::optional<PadScreen> GdkScreenSource::screenUnderMouse() const {
    const auto pointer = ScreenSpace::shared().mouseLocation();
    if (!pointer) return std::nullopt;
    for (const auto& screen : screens()) {
        const Rect& f = screen.frame;
        if (pointer->x >= f.x && pointer->x < f.maxX() && pointer->y >= f.y && pointer->y < f.maxY()) return screen;
    }
    return std::nullopt;
}

} // namespace tav
