/*
 * Turns pointer crossings, presses and the popover's visibility into a popover action and a pair
 * of colours. The model doesn't store whether the popover is shown, so the calls that depend on it
 * take it as an argument.
 */
#include "controls/buttons/InfoButtonModel.hpp"

namespace tav {

namespace {
Rgba withAlpha(Rgba c, double alpha) {
    c.alpha = alpha;
    return c;
}
} // namespace

InfoButtonGeometry InfoButtonModel::geometry(Size frame) {
    // The height is ignored: a width of 20 gives a 20 by 20 frame, a 12 point glyph and a 16 by 16
    // circle at (2, 2).
    const double s = frame.width;
    return {{s, s}, 0.6 * s, {2, 2, s - 4, s - 4}};
}

Size InfoButtonModel::popoverContentSize(Size label) {
    return {label.width + 2 * kPopoverMargin, label.height + 2 * kPopoverMargin};
}

InfoButtonModel::PopoverAction InfoButtonModel::crossing(bool inside, bool grabEnded) {
    // Recorded before the early return, because colors() needs the pointer state even when the
    // popover is left alone.
    mouseInside = inside;
    if (!showOnHover || grabEnded) return PopoverAction::none;
    return inside ? PopoverAction::show : PopoverAction::close;
}

InfoButtonModel::PopoverAction InfoButtonModel::press(bool popoverShown) {
    return popoverShown ? PopoverAction::close : PopoverAction::show;
}

InfoButtonColors InfoButtonModel::colors(bool popoverShown) const {
    const bool active = mouseInside || popoverShown;
    const Rgba circle = active ? primaryColor : withAlpha(primaryColor, kInactiveAlpha);
    if (fillMode) return {true, circle, secondaryColor};
    // The outlined glyph follows the pointer only, not the popover.
    return {false, circle, mouseInside ? primaryColor : withAlpha(primaryColor, kInactiveAlpha)};
}

} // namespace tav
