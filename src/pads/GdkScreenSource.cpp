#include "pads/GdkScreenSource.hpp"

#include <gdk/gdk.h>

#include <functional>
#include <string>

namespace tav {

namespace {

GdkMonitor* primaryMonitor(GdkDisplay* display) {
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    return primary ? primary : gdk_display_get_monitor(display, 0);
}

padspace::RootRect rootOf(const GdkRectangle& r) { return {r.x, r.y, r.width, r.height}; }

std::uint32_t numberOf(GdkMonitor* monitor) {
    const char* model = gdk_monitor_get_model(monitor);
    const char* maker = gdk_monitor_get_manufacturer(monitor);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    const std::string key = std::string(maker ? maker : "") + "/" + (model ? model : "") + "@" +
                            std::to_string(g.x) + "," + std::to_string(g.y);
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(key));
    return hash ? hash : 1;
}

Screen screenOf(GdkMonitor* monitor, const padspace::RootRect& primary) {
    GdkRectangle geometry, workarea;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workarea);
    return {padspace::fromRoot(rootOf(geometry), primary), padspace::fromRoot(rootOf(workarea), primary),
        numberOf(monitor)};
}

} // namespace

padspace::RootRect GdkScreenSource::primaryGeometry() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {};
    GdkMonitor* primary = primaryMonitor(display);
    if (!primary) return {};
    GdkRectangle g;
    gdk_monitor_get_geometry(primary, &g);
    return rootOf(g);
}

std::vector<Screen> GdkScreenSource::screens() const {
    std::vector<Screen> result;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return result;
    GdkMonitor* primary = primaryMonitor(display);
    const auto p = primaryGeometry();
    if (primary) result.push_back(screenOf(primary, p));
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor != primary) result.push_back(screenOf(monitor, p));
    }
    return result;
}

std::optional<Screen> GdkScreenSource::screenUnderMouse() const {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    const auto p = primaryGeometry();
    for (const auto& screen : screens()) {
        const auto root = padspace::toRoot(screen.frame, p);
        if (x >= root.x && x < root.x + root.width && y >= root.y && y < root.y + root.height) return screen;
    }
    return std::nullopt;
}

} // namespace tav
