#pragma once
// The menus the pads pop up: a sub pad's context menu (back, forward, reload, opacity, close), whose items
// act for the one pad that popped it until it has closed, and the application menu from a main pad's side
// strip, which the sidebar counts as its own menu while it is up.
#include "pads/PadMenus.hpp"

#include <sigc++/connection.h>

#include <functional>
#include <memory>

namespace Gtk {
class Menu;
}

namespace tav {

class OutsideClickPause;
class SidebarController;

class PadMenuPopups final : public PadMenus {
  public:
    // Pops the application menu beside the side strip; `closed` runs once it is gone.
    using MainMenu = std::function<bool(std::function<void()> closed)>;

    // `padMenu`: its items carry their tag (1 back, 2 forward, 3 reload, 4 opacity, 6 close).
    PadMenuPopups(Gtk::Menu& padMenu, OutsideClickPause& clicks, SidebarController& sidebar, MainMenu mainMenu);
    ~PadMenuPopups() override;
    PadMenuPopups(const PadMenuPopups&) = delete;
    PadMenuPopups& operator=(const PadMenuPopups&) = delete;

    void showPadMainMenu(bool fromRightClick) override;
    bool sidebarMenuShown() const override;
    void popUpPadMenu(PadMenuBinding binding) override;

  private:
    void unbindPadMenu();

    Gtk::Menu& padMenu_;
    OutsideClickPause& clicks_;
    SidebarController& sidebar_;
    MainMenu mainMenu_;
    // The pad the menu's items act for, from its pop-up until just after it closed.
    std::shared_ptr<PadMenuBinding> bound_;
    sigc::connection unbindLater_;
};

} // namespace tav
