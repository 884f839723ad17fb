/*
 * One timer tells a long press from a drag: a press starts it, and a drag, a release or a right
 * press cancels it.
 */
#include "pads/SideStripPress.hpp"

namespace tav {

void SideStripPress::leftPress(bool controlOnly) {
    if (controlOnly) {
        rightPress();
        return;
    }
    longPressTimer_.cancel();
    longPressTimer_ = scheduler_.schedule(kSideStripLongPress, [this] {
        longPressTimer_ = {};
        if (onCancelPress) onCancelPress();
        if (onShowMenu) onShowMenu(false);
    });
}

void SideStripPress::rightPress() {
    longPressTimer_.cancel();
    if (onShowMenu) onShowMenu(true);
}

bool SideStripPress::release() {
    longPressTimer_.cancel();
    // With isMenuShown unset, the release goes on to end the drag.
    return !(isMenuShown && isMenuShown());
}

} // namespace tav
