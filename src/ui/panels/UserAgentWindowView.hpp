#pragma once
// The user-agent window as its controller drives it. The GTK window implements it; tests give a fake.
#include "platform/Geometry.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tav {

class UserAgentWindowEvents {
  public:
    virtual ~UserAgentWindowEvents() = default;
    virtual void updateClicked() = 0;
    virtual void cancelClicked() = 0;
    // A key press (modifier keys alone never reach here); true when it was used.
    virtual bool keyDown(std::uint32_t flags, const std::string& keyName) = 0;
    // The window stopped being the active one or the window manager asked to close it.
    virtual void resignedKey() = 0;
};

class UserAgentWindowView {
  public:
    virtual ~UserAgentWindowView() = default;
    virtual void setEvents(UserAgentWindowEvents* events) = 0;

    // False when the window has no field to type in.
    virtual bool hasField() const = 0;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    // The primary screen in screen space; none without one.
    virtual std::optional<Rect> mainScreenFrame() const = 0;
    // At the frame (screen space), made active and in front; a running fade-out is dropped first.
    virtual void present(const Rect& frame) = 0;
    // Out over the shared fade, alpha back at 1 afterwards; `done` runs once it is hidden.
    virtual void fadeOut(std::function<void()> done) = 0;
};

} // namespace tav
