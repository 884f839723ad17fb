#pragma once
// The menus a pad pops up: the application menu from a main pad's side strip and a sub pad's context menu.
#include <functional>

namespace tav {

// What a sub pad's context menu does while it is up; an item without its action stays unbound.
struct PadMenuBinding {
    bool canGoBack = false;
    bool canGoForward = false;
    std::function<void()> back, forward, reload, close;
    double alpha = 1.0;
    std::function<void(double)> setAlpha;
};

class PadMenus {
  public:
    virtual ~PadMenus() = default;

    // The application menu from the side strip; sidebarMenuShown while it is up.
    virtual void showPadMainMenu(bool fromRightClick) = 0;
    virtual bool sidebarMenuShown() const = 0;
    // The pads' context menu at the pointer, bound to one pad until it has closed.
    virtual void popUpPadMenu(PadMenuBinding binding) = 0;
};

} // namespace tav
