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
class MenuItem;
} // namespace Gtk

namespace tav {

class OutsideClickPause;
class SidebarController;

class PadMenuPopups final : public PadMenus {
  public:
    // Pops the application menu beside the side strip; `closed` runs once it is gone.
    using MainMenu = std::function<bool(std::function<void()> closed)>;

    // The context menu's items, each found by the tag it carries.
    enum class Item { back = 1, forward = 2, reload = 3, opacity = 4, close = 6 };
    // The items with their titles; the opacity item gets its slider at start-up.
    static std::unique_ptr<Gtk::Menu> makePadMenu();
    static Gtk::MenuItem* item(Gtk::Menu& menu, Item which);

    // `padMenu`: made by makePadMenu.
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
