#pragma once
// Frame arithmetic the pads need on top of the shared geometry values (screen space, y up).
#include "platform/Geometry.hpp"

#include <algorithm>

namespace tav::rects {

inline double minX(const Rect& r) { return r.x; }
inline double midX(const Rect& r) { return r.x + r.width / 2; }
inline double minY(const Rect& r) { return r.y; }
inline double midY(const Rect& r) { return r.y + r.height / 2; }
inline bool isZero(const Rect& r) { return r == Rect{}; }
inline bool isEmpty(const Rect& r) { return r.width <= 0 || r.height <= 0; }
// Rectangles that only share an edge do not intersect.
inline bool intersects(const Rect& a, const Rect& b) {
    return !isEmpty(a) && !isEmpty(b) && a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}
inline Rect intersection(const Rect& a, const Rect& b) {
    if (!intersects(a, b)) return {};
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y};
}

} // namespace tav::rects
