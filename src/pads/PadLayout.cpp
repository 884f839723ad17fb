/*
 * Computes child rectangles, live resize frames and edge hits from plain numbers, keeping no
 * state.
 */
#include "pads/PadLayout.hpp"

#include <algorithm>

namespace tav::padlayout {

Rect enclosureRect(Side side, double width, double bgWidth, double bgHeight) {
    switch (side) {
    case Side::left:
        return {0, 0, width, bgHeight};
    case Side::right:
        return {bgWidth - width, 0, width, bgHeight};
    case Side::fill:
        break;
    }
    return {0, 0, bgWidth, bgHeight};
}

Rect sideStripRect(double stripWidth, double height) { return {0, 0, stripWidth, height}; }

Rect padViewRect(double stripWidth, double topInset, double minWidth, double width, double height) {
    // With strip 50 and minimum 280, a width of 300 gives x = 20, and a width of 200 gives x =
    // -80; the content stays 280 wide in both.
    const double x = minWidth > 0 ? std::min(stripWidth, width - minWidth) : stripWidth;
    return {x, topInset, width - x, height - topInset};
}

Rect resizeFrame(const Rect& start, int edges, double dx, double dy, Size minimum, Size maximum) {
    const bool bounded = !(maximum.width == 0 && maximum.height == 0);
    // A size never drops below 1, the maximum wins over a larger minimum, and a maximum of 0 on
    // one axis leaves that axis unbounded.
    auto clampW = [&](double w) {
        w = std::max(w, std::max(minimum.width, 1.0));
        return bounded && maximum.width > 0 ? std::min(w, maximum.width) : w;
    };
    auto clampH = [&](double h) {
        h = std::max(h, std::max(minimum.height, 1.0));
        return bounded && maximum.height > 0 ? std::min(h, maximum.height) : h;
    };
    Rect r = start;
    if (edges & edgeRight) r.width = clampW(start.width + dx);
    if (edges & edgeLeft) {
        r.width = clampW(start.width - dx);
        // Placed from the clamped width, so the right edge holds: x 100, width 400, minimum 300
        // and dx 150 give width 300 and x 200, still ending at 500.
        r.x = start.maxX() - r.width;
    }
    if (edges & edgeBottom) r.height = clampH(start.height + dy);
    if (edges & edgeTop) {
        r.height = clampH(start.height - dy);
        r.y = start.maxY() - r.height;
    }
    return r;
}

int edgesAt(double x, double y, double width, double height, double zone) {
    int edges = 0;
    // In a window narrower than two zones, left wins over right, and likewise top over bottom.
    if (x < zone)
        edges |= edgeLeft;
    else if (x >= width - zone)
        edges |= edgeRight;
    if (y < zone)
        edges |= edgeTop;
    else if (y >= height - zone)
        edges |= edgeBottom;
    return edges;
}

Corner keptCorner(const Rect& window, const Rect& whole) {
    // A side is cut when the whole frame starts before the window; with neither cut, the top left
    // corner is kept.
    const bool cutLeft = whole.x < window.x, cutTop = whole.y < window.y;
    if (cutTop) return cutLeft ? Corner::bottomRight : Corner::bottomLeft;
    return cutLeft ? Corner::topRight : Corner::topLeft;
}

} // namespace tav::padlayout
