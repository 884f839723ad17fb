#pragma once
// Left-button presses, drags and releases that land in other programs' windows, seen from anywhere on the
// desktop. Our own windows (menus and popups included) are left out for the whole gesture.
#include <cstdint>
#include <functional>

namespace tav {

class GlobalPointerMonitor {
  public:
    enum class Kind { LeftMouseDown, LeftMouseUp, LeftMouseDragged };
    struct Event {
        Kind kind = Kind::LeftMouseDown;
        std::uint32_t time = 0; // server milliseconds; wraps
        double x = 0;           // root position in points
        double y = 0;
    };
    using Handler = std::function<void(const Event&)>;

    virtual ~GlobalPointerMonitor() = default;
    // Installing again replaces the handler.
    virtual void install(Handler handler) = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
};

} // namespace tav
