#pragma once
// Where the monitor list and the pointer come from: GDK in the program, a fixed list in tests.
#include "platform/Geometry.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct MonitorInfo {
    Rect geometry; // GDK root coordinates (y down)
    bool primary = false;
    std::string model;        // the RandR output name on X11
    std::string manufacturer; // often empty on X11
};

class MonitorSource {
  public:
    virtual ~MonitorSource() = default;
    // In GDK order.
    virtual std::vector<MonitorInfo> monitors() const = 0;
    // The pointer in GDK root coordinates, when there is one.
    virtual std::optional<Point> pointer() const = 0;
};

// Reads the default GDK display; needs GTK initialised.
std::unique_ptr<MonitorSource> makeGdkMonitorSource();

} // namespace tav
