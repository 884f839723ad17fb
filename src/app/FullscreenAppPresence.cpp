#include "app/FullscreenAppPresence.hpp"

namespace tav {

namespace {

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

bool onCurrentDesktop(const TrackerWindows::ListedWindow& w, const std::optional<std::uint32_t>& current) {
    if (!w.desktop || !current) return true;
    return *w.desktop == allDesktops || *w.desktop == *current;
}

bool centreInside(const TrackerWindows::Rect& frame, const TrackerWindows::Rect& screen) {
    const long cx = frame.x + frame.width / 2L;
    const long cy = frame.y + frame.height / 2L;
    return screen.x <= cx && cx < long(screen.x) + screen.width && screen.y <= cy && cy < long(screen.y) + screen.height;
}

} // namespace

bool isFullscreenAppPresent(const TrackerWindows::WindowList& list, const TrackerWindows::Rect& screen) {
    bool covered = false;
    for (const auto& w : list.frontToBack) {
        if (!w.mapped || w.hidden || w.desktopOrDock || !onCurrentDesktop(w, list.currentDesktop)) continue;
        if (w.fullscreen && centreInside(w.frame, screen)) return true;
        if (w.frame == screen) covered = true;
    }
    return covered;
}

} // namespace tav
