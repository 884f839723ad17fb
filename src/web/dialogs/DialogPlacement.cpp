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

} // namespace tav
