#pragma once
// The window-system side of the edge trackers: invisible input windows that report the pointer crossing
// them and moving inside them, plus the stacked window list the full-screen test reads.
#include "platform/Geometry.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tav {

class TrackerWindows {
  public:
    // Positions and frames here are GDK root coordinates (y down).
    // One entry of the window manager's stacking list.
    struct ListedWindow {
        Rect frame; // geometry plus the frame extents
        bool mapped = true;
        bool hidden = false;     // _NET_WM_STATE_HIDDEN
        bool fullscreen = false; // _NET_WM_STATE_FULLSCREEN
        bool desktopOrDock = false;
        std::optional<std::uint32_t> desktop; // none: no _NET_WM_DESKTOP
    };
    struct WindowList {
        std::vector<ListedWindow> frontToBack;
        std::optional<std::uint32_t> currentDesktop;
    };
    struct Handlers {
        std::function<void(int window, Point pointer)> entered;
        std::function<void(int window)> left;
        std::function<void(int window, Point pointer)> moved;
    };

    virtual ~TrackerWindows() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    // A new tracker window, not shown.
    virtual int create() = 0;
    // Moves, shows and raises the window. Appearing under a resting pointer is no entry.
    virtual void place(int window, const Rect& frame) = 0;
    // Hides the window; a pointer inside it counts as having left.
    virtual void hide(int window) = 0;
    virtual void raise(int window) = 0;
    // None when the window manager publishes no list.
    virtual std::optional<WindowList> windowList() = 0;
};

} // namespace tav
