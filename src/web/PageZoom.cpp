/*
 * Computes the zoom after a step, clamped between lowest and highest. Nothing comes back when the
 * zoom would not change, such as stepping in at highest.
 */
#include "web/PageZoom.hpp"

#include <algorithm>

namespace tav {

std::optional<double> PageZoom::stepped(double zoom, ZoomStep how) {
    double next = resetValue;
    if (how == ZoomStep::in) next = std::min(highest, std::max(lowest, zoom + step));
    if (how == ZoomStep::out) next = std::min(highest, std::max(lowest, zoom - step));
    if (next == zoom) return std::nullopt;
    return next;
}

} // namespace tav
