#pragma once
// Where the Mission Control observer learns that the desktop overview is showing, and the input monitor it
// waits on for the overview to end.
#include <functional>

namespace tav {

class MissionControlSource {
  public:
    virtual ~MissionControlSource() = default;
    // `shown` runs each time the overview appears.
    virtual void watchShown(std::function<void()> shown) = 0;
    // Pointer movement, presses and releases anywhere; installing again replaces the handler.
    virtual void installInputMonitor(std::function<void()> input) = 0;
    virtual void removeInputMonitor() = 0;
};

} // namespace tav
