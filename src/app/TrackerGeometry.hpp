#pragma once
// Points and rectangles in the program's screen space: points, origin at the bottom left of the primary
// screen, y growing upward.
namespace tav {

struct TrackerPoint {
    double x = 0;
    double y = 0;
};

struct TrackerRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    // Borders included.
    bool containsInclusive(TrackerPoint p) const { return minX() <= p.x && p.x <= maxX() && minY() <= p.y && p.y <= maxY(); }
    bool operator==(const TrackerRect&) const = default;
};

} // namespace tav
