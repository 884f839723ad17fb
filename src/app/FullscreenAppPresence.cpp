/*
 * Decides from a front-to-back window list whether something covers a given screen in full.
 * Windows that are unmapped, hidden, part of the desktop or on another desktop are passed over
 * first.
 */
#include "app/FullscreenAppPresence.hpp"

namespace tav {

namespace {

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

bool onCurrentDesktop(const TrackerWindows::ListedWindow& w, const std::optional<std::uint32_t>& current) {
    // An unknown desktop on either side counts as the current one, so such a window is still
    // considered.
    if (!w.desktop || !current) return true;
    return *w.desktop == allDesktops || *w.desktop == *current;
}

bool centreInside(const Rect& frame, const Rect& screen) {
    const double cx = frame.x + frame.width / 2;
    const double cy = frame.y + frame.height / 2;
    // The far edges are excluded: with screens at 0 to 1920 and 1920 to 3840, a centre at x 1920
    // belongs to the second only.
    return screen.x <= cx && cx < screen.maxX() && screen.y <= cy && cy < screen.maxY();
}

} // namespace

bool isFullscreenAppPresent(const TrackerWindows::WindowList& list, const Rect& screen) {
    bool covered = false;
    for (const auto& w : list.frontToBack) {
        if (!w.mapped || w.hidden || w.desktopOrDock || !onCurrentDesktop(w, list.currentDesktop)) continue;
        if (w.fullscreen && centreInside(w.frame, screen)) return true;
        if (w.frame == screen) covered = true;
    }
    return covered;
}

} // namespace tav
