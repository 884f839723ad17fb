#pragma once
// The settings panel's window as its controller drives it. The GTK window implements it; tests give a fake.
#include "platform/Geometry.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

class ConfigMenuWindowEvents {
  public:
    virtual ~ConfigMenuWindowEvents() = default;
    // The window stopped being the active one; `flags` are the mac modifier flags held at that moment.
    virtual void resignedKey(std::uint32_t flags) = 0;
    // One of the panel's own actions closes it.
    virtual void closeFromPanel() = 0;
    // The panel's own menu opened or closed.
    virtual void ownMenuShown(bool shown) = 0;
};

class ConfigMenuWindowView {
  public:
    virtual ~ConfigMenuWindowView() = default;
    virtual void setEvents(ConfigMenuWindowEvents* events) = 0;

    // Fills the content for the workspace.
    virtual void prepare(const std::string& workspaceID) = 0;
    // The panel's size once filled.
    virtual Size size() const = 0;
    // At the frame (screen space) kept inside its screen with the margins, made active and in front. A
    // running fade-out is dropped first.
    virtual void present(const Rect& frame, double marginX, double marginY) = 0;
    // Out over the shared fade, alpha back at 1 afterwards; `done` runs once it is hidden.
    virtual void fadeOut(std::function<void()> done) = 0;
    // Hidden at once; a running fade-out is dropped without its completion.
    virtual void orderOut() = 0;
    // Another window of the program has the keyboard (one the panel's menu opened, for instance).
    virtual bool otherWindowHasKeyboard() const = 0;
};

} // namespace tav
