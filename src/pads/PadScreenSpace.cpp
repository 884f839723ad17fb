/*
 * Flips the y axis around the primary monitor's bottom edge, which both directions compute alike.
 */
#include "pads/PadScreenSpace.hpp"

#include <cmath>

namespace tav::padspace {

RootRect toRoot(const Rect& frame, const RootRect& primary) {
    const double bottom = primary.y + primary.height;
    // Round the edges, not the size, so adjacent frames stay adjacent.
    const long left = std::lround(primary.x + frame.x);
    const long right = std::lround(primary.x + frame.maxX());
    // With a 1080 high primary at y 0, a frame at y 100 of height 200 gets top 1080 - 300 = 780
    // and lower 980.
    const long top = std::lround(bottom - frame.maxY());
    const long lower = std::lround(bottom - frame.y);
    return {int(left), int(top), int(right - left), int(lower - top)};
}

Rect fromRoot(const RootRect& root, const RootRect& primary) {
    const double bottom = primary.y + primary.height;
    return {double(root.x - primary.x), bottom - (root.y + root.height), double(root.width), double(root.height)};
}

} // namespace tav::padspace
