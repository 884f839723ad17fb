#include "web/dialogs/DialogPlacement.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

double keptInside(double start, double length, double areaStart, double areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

Point dialogOrigin(const Rect& pad, const Size& dialog, const Rect& workArea) {
    // Whole pixels, as the window manager places it: a half pixel would cut the last column.
    const double x = std::floor(pad.x + (pad.width - dialog.width) / 2);
    const double y = std::floor(pad.y + (pad.height - dialog.height) / 2);
    return {keptInside(x, dialog.width, workArea.x, workArea.width),
            keptInside(y, dialog.height, workArea.y, workArea.height)};
}

bool DialogMoves::ask(Point wanted, Point now, bool framed) {
    if (wanted == now) {
        placed_ = placed_ || framed;
        return false;
    }
    // Another place (the pad moved, the dialog or its frame took its size): asked anew.
    if (wanted_ != wanted) {
        wanted_ = wanted;
        asked_ = 0;
    }
    if (asked_ >= kMostForOnePlace) return false;
    ++asked_;
    return true;
}

} // namespace tav
