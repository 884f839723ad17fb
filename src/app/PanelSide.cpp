/*
 * Picks the edge with the largest inset; ties go bottom, left, right, top: left 40, top 40 gives
 * "left".
 */
#include "app/PanelSide.hpp"

#include <algorithm>

namespace tav {

std::string panelSide(const EdgeInsets& e) {
    const int most = std::max({e.left, e.right, e.top, e.bottom});
    if (most <= 0 || most == e.bottom) return "bottom";
    if (most == e.left) return "left";
    if (most == e.right) return "right";
    return "top";
}

} // namespace tav
