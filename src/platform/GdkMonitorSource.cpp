/*
 * Answers which monitors are attached and where the pointer is by asking GDK's default display
 * afresh on each call, with no state kept in between; without a display the monitor list is empty
 * and the pointer has no position.
 */
#include "platform/MonitorSource.hpp"

#include <gdk/gdk.h>

namespace tav {
namespace {

class GdkMonitorSource final : public MonitorSource {
  public:
    std::vector<MonitorInfo> monitors() const override {
        std::vector<MonitorInfo> result;
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return result;
        const int count = gdk_display_get_n_monitors(display);
        for (int i = 0; i < count; ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            // An index for which GDK returns no monitor is left out, so a position in the result
            // need not equal GDK's index.
            if (!monitor) continue;
            GdkRectangle g;
            gdk_monitor_get_geometry(monitor, &g);
            const char* model = gdk_monitor_get_model(monitor);
            const char* manufacturer = gdk_monitor_get_manufacturer(monitor);
            result.push_back({.geometry = {double(g.x), double(g.y), double(g.width), double(g.height)},
                              .primary = gdk_monitor_is_primary(monitor) != FALSE,
                              .model = model ? model : "",
                              .manufacturer = manufacturer ? manufacturer : ""});
        }
        return result;
    }

    std::optional<Point> pointer() const override {
        GdkDisplay* display = gdk_display_get_default();
        // Each null is carried into the next lookup, so a missing display, seat or pointer device
        // ends in the same nullopt.
        GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
        GdkDevice* device = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (!device) return std::nullopt;
        int x = 0, y = 0;
        gdk_device_get_position(device, nullptr, &x, &y);
        return Point{double(x), double(y)};
    }
};

} // namespace

std::unique_ptr<MonitorSource> makeGdkMonitorSource() { return std::make_unique<GdkMonitorSource>(); }

} // namespace tav
