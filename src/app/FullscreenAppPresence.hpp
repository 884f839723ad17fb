#pragma once
#include "platform/TrackerWindows.hpp"

namespace tav {

// Whether a full-screen window is in front on the screen with the given GDK root frame: a window in the
// full-screen state on it, or any window whose frame is exactly the screen's. Desktop and dock windows and
// windows not shown on the current desktop do not count.
bool isFullscreenAppPresent(const TrackerWindows::WindowList& list, const Rect& screen);

} // namespace tav
