#pragma once
// Tells a click in another program from a drag: the left button goes down and comes up again within
// 0.75 s without moving 1.5 points or more on either axis. A long press that never moves is still a click.
#include "platform/GlobalPointerMonitor.hpp"

namespace tav {

class OutsideClickClassifier {
  public:
    static constexpr double clickSeconds = 0.75;
    static constexpr double clickPoints = 1.5;

    // Answers true for the mouse-up that completes a click.
    bool handle(const GlobalPointerMonitor::Event& event);
    // Forgets a press in progress.
    void cancel() { loseFocusActionStart_ = false; }
    bool loseFocusActionStart() const { return loseFocusActionStart_; }

  private:
    bool loseFocusActionStart_ = false;
    std::uint32_t mousePressingTime_ = 0;
    double mousePressingX_ = 0;
    double mousePressingY_ = 0;
};

} // namespace tav
