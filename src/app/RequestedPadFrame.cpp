/*
 * Turns the window a page asked for into a sub pad's frame; the size is settled and capped to the
 * work area first, because the flip to screen space and the clamping both use it.
 */
#include "app/RequestedPadFrame.hpp"

#include "pads/PadControllerSub.hpp"
#include "platform/ScreenSpace.hpp"

#include <algorithm>

namespace tav {

Rect requestedPadFrame(const Rect& page, const PadScreen& openerScreen, const Rect& primaryGdk) {
    const Rect& work = openerScreen.visibleFrame;
    if (page == Rect{} || work.width <= 0 || work.height <= 0) return {};
    const double share = subPadSizeFactor(openerScreen.frame.width);
    const double width = std::min(page.width > 0 ? page.width : openerScreen.frame.width * share, work.width);
    const double height = std::min(page.height > 0 ? page.height : openerScreen.frame.height * share, work.height);
    if (page.x == 0 && page.y == 0) return {0, 0, width, height};
    Rect frame = ScreenSpace::fromGdk(Rect{page.x, page.y, width, height}, primaryGdk);
    // With a work area from x 100 and 800 wide, a frame 300 wide may start from 100 to 600.
    frame.x = std::clamp(frame.x, work.x, work.maxX() - width);
    frame.y = std::clamp(frame.y, work.y, work.maxY() - height);
    return frame;
}

} // namespace tav
