#pragma once
// A frame in the pads' coordinate space: points, y grows upward, origin at the bottom-left of the
// primary monitor. Every pad formula, stored frame and test table uses this space.
#include <algorithm>
#include <cmath>

namespace tav {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double midX() const { return x + width / 2; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    double midY() const { return y + height / 2; }
    Size size() const { return {width, height}; }
    bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }
    bool contains(double px, double py) const { return px >= x && px < maxX() && py >= y && py < maxY(); }

    // Rectangles that only share an edge do not intersect.
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    Rect intersection(const Rect& o) const {
        if (!intersects(o)) return {};
        const double nx = std::max(x, o.x), ny = std::max(y, o.y);
        return {nx, ny, std::min(maxX(), o.maxX()) - nx, std::min(maxY(), o.maxY()) - ny};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace tav
