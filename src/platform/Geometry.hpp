#pragma once
// Plain geometry values. Unless a name says otherwise, frames are in screen space: points, y grows upward,
// origin at the bottom-left of the primary monitor (ScreenSpace converts to and from GDK root coordinates).
#include <cmath>

namespace tav {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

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

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }
    bool operator==(const Rect&) const = default;
};

} // namespace tav
