#pragma once
// The side strip's press handling: held still for half a second it opens the application menu, a
// drag of 5 points moves the window instead, a Control-click (Super+click) or a right click opens the
// menu at once, and a release is ignored while that menu is up.
#include "platform/Scheduler.hpp"

#include <functional>

namespace tav {

inline constexpr double kSideStripLongPress = 0.5;

class SideStripPress {
  public:
    explicit SideStripPress(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~SideStripPress() { longPressTimer_.cancel(); }

    std::function<void(bool fromRightClick)> onShowMenu;
    // The long press fired: the drag the press started ends without a drag end.
    std::function<void()> onCancelPress;
    std::function<bool()> isMenuShown;

    void leftPress(bool controlOnly);
    void rightPress();
    void dragStarted() { longPressTimer_.cancel(); }
    // Answers whether the release goes on to end the drag.
    bool release();
    bool isTimerPending() const { return longPressTimer_.isPending(); }

  private:
    Scheduler& scheduler_;
    TimerHandle longPressTimer_;
};

} // namespace tav
