#pragma once
// Where a sub pad goes when its page asked for a window of a given size or place: the page's numbers are
// root coordinates (y down), the stored frame is screen space (y up), and the window stays in the work area
// of the screen its opener is on.
#include "pads/PadScreen.hpp"

namespace tav {

// `page`: what the page asked for, zero where it asked nothing (the zero rectangle: nothing at all). A size
// not asked for takes a sub pad's default share of the screen; a frame without a place keeps origin (0, 0),
// which the sub pad centres. The zero rectangle answers the zero rectangle: the default frame.
Rect requestedPadFrame(const Rect& page, const PadScreen& openerScreen, const Rect& primaryGdk);

} // namespace tav
