/*
 * Finds the screen of a frame in one pass over the list, comparing overlap areas.
 */
#include "pads/PadScreen.hpp"

namespace tav {

std::optional<PadScreen> screenOfFrame(const std::vector<PadScreen>& screens, const Rect& frame) {
    std::optional<PadScreen> best;
    double bestArea = 0;
    for (const auto& screen : screens) {
        const Rect overlap = rects::intersection(screen.frame, frame);
        const double area = overlap.width * overlap.height;
        // Strictly greater, so a zero overlap is not chosen and equal areas keep the earlier
        // screen.
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

} // namespace tav
