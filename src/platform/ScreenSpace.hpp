#pragma once
// The one converter between screen space (points, y up, origin at the bottom-left of the primary monitor)
// and GDK root coordinates (y down, origin top-left), plus the screen list built from the monitors.
#include "platform/Geometry.hpp"
#include "platform/MonitorSource.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace tav {

struct Screen {
    Rect frame;    // screen space
    Rect gdkFrame; // GDK root coordinates
    bool primary = false;
    std::uint32_t number = 0; // stable across runs, never 0
    bool operator==(const Screen&) const = default;
};

class ScreenSpace {
  public:
    // Over the GDK display; needs GTK initialised.
    static ScreenSpace& shared();

    explicit ScreenSpace(const MonitorSource& source) : source_(source) {}

    // With P the primary monitor's GDK geometry. P need not sit at the root origin.
    static Rect toGdk(const Rect& frame, const Rect& primary);
    static Rect fromGdk(const Rect& gdk, const Rect& primary);
    static Point toGdk(const Point& point, const Rect& primary);
    static Point fromGdk(const Point& gdk, const Rect& primary);
    // A hash of the monitor's names; 0 stays free for "no screen chosen".
    static std::uint32_t displayNumber(const MonitorInfo& monitor);

    Rect toGdk(const Rect& frame) const { return toGdk(frame, primaryGeometry()); }
    Rect fromGdk(const Rect& gdk) const { return fromGdk(gdk, primaryGeometry()); }
    Point toGdk(const Point& point) const { return toGdk(point, primaryGeometry()); }
    Point fromGdk(const Point& gdk) const { return fromGdk(gdk, primaryGeometry()); }

    // Primary first, then the others in GDK order.
    std::vector<Screen> screens() const;
    std::optional<Screen> mainScreen() const;
    // The first screen in list order whose frame holds the pointer; none outside every screen.
    std::optional<Screen> screenUnderMouse() const;
    // The screen sharing the largest area with the frame; the main screen when none overlaps.
    std::optional<Screen> screenForFrame(const Rect& frame) const;
    std::optional<Point> mouseLocation() const;

  private:
    Rect primaryGeometry() const;

    const MonitorSource& source_;
};

// Over the shared converter.
std::optional<Screen> screenUnderMouse();
// The display number of a screen; none for a screen without one.
inline std::optional<std::uint32_t> screenNumber(const Screen& screen) {
    if (screen.number == 0) return std::nullopt;
    return screen.number;
}

} // namespace tav
