#pragma once
// Where a sub pad's chrome sits on its background (y down from the top): title bar across the top, the
// three buttons side by side from the left, the badge dot near the right end of the bar, and the drag strip
// over the bar from the side strip to the right edge.
#include "platform/Geometry.hpp"

namespace tav {

inline constexpr double kSubPadTitleBarHeight = 28;
inline constexpr double kSubPadButtonInset = 8;

struct PadChromeFrames {
    Rect titleBar, dragStrip, close, openExternal, turnIntoMain, badge;
};

PadChromeFrames padChromeLayout(double titleBarHeight, double width, double stripLeft);

} // namespace tav
