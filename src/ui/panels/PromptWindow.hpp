#pragma once
// The prompt's window as its controller drives it, so the controller's states need no display.
#include "platform/Geometry.hpp"

#include <functional>
#include <string>

namespace tav {

class PromptWindow {
  public:
    virtual ~PromptWindow() = default;

    // The allow and block buttons answer yes and no; losing the focus answers no.
    std::function<void(bool yes)> onAnswer;

    // The asking origin, what it asks for, and the icon of its workspace.
    virtual void configure(const std::string& workspaceID, const std::string& origin, const std::string& message) = 0;
    // Centres the window on a frame in screen points (y up) and brings it to the front with the focus.
    virtual void presentCentredOn(const Rect& frame) = 0;
    virtual void fadeOut(std::function<void()> done) = 0;
};

} // namespace tav
