#include "pads/PadChromeLayout.hpp"

namespace tav {

PadChromeFrames padChromeLayout(double h, double width, double stripLeft) {
    const double button = h + 3;
    PadChromeFrames f;
    f.titleBar = {0, 0, width, h};
    // No deeper than the bar: the page below takes every click of its own.
    f.dragStrip = {stripLeft, 0, width - stripLeft, h};
    f.close = {0, 0, button, h};
    f.openExternal = {button, 0, button, h};
    f.turnIntoMain = {2 * button, 0, button, h};
    f.badge = {width - h / 2 - 6, h / 2 - 3, 6, 6};
    return f;
}

} // namespace tav
