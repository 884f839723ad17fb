/*
 * Picks the screen that shares the largest area with the frame, or none when no area is above
 * zero.
 */
#include "pads/Screen.hpp"

namespace tav {

std::optional<Screen> screenOfFrame(const std::vector<Screen>& screens, const Rect& frame) {
    std::optional<Screen> best;
    double bestArea = 0;
    for (const auto& screen : screens) {
        const Rect overlap = screen.frame.intersection(frame);
        const double area = overlap.width * overlap.height;
        // On a tie the screen listed first stays.
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

} // namespace tav
