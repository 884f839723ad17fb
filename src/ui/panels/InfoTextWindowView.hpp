#pragma once
// The info text window as its controller drives it. The GTK window implements it; tests give a fake.
#include "platform/Geometry.hpp"

#include <functional>
#include <optional>
#include <string>

namespace tav {

class InfoTextWindowEvents {
  public:
    virtual ~InfoTextWindowEvents() = default;
    // A key other than a lone modifier.
    virtual void keyDown() = 0;
    // Another window took the focus, or the window manager asked to close it.
    virtual void resignedKey() = 0;
};

class InfoTextWindowView {
  public:
    virtual ~InfoTextWindowView() = default;
    virtual void setEvents(InfoTextWindowEvents* events) = 0;
    // The primary screen's full frame in screen space; none without one.
    virtual std::optional<Rect> mainScreenFrame() const = 0;
    // Reads the named text again, preferring the user's language; a missing text keeps the last one.
    virtual void loadText(const std::string& resourceName) = 0;
    // Placed at the frame (screen space), made active and in front.
    virtual void present(const Rect& frame) = 0;
    // Out over the shared fade; `done` runs once it is hidden.
    virtual void fadeOut(std::function<void()> done) = 0;
};

} // namespace tav
