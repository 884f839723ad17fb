#pragma once
// The menus: the application menu and its preferences submenu, the index page's engine and favourite menus,
// and their parts. Rows are decided as MenuEntry values by models that need no display (AppMenuModel),
// GtkMenuBuilder turns them into GTK items, and each row's action reaches the owner of its concern through a
// small interface that owner implements (UpdateOffer, WebsiteDataClearing, AllPads ...).
//
// The application menu, built afresh for every showing from the menu model, and its preferences submenu.
#include "ui/menus/AppMenuModel.hpp"

#include <gtkmm/menu.h>

#include <memory>

namespace tav {

class MainMenu : public Gtk::Menu {
  public:
    // The status item's menu includes the slide toggle and the add-space row. The new menu becomes the active one.
    static std::shared_ptr<MainMenu> build(AppMenuModel& model, bool includeToggle);
    // The last built menu while it is alive (it goes with its pop-up).
    static std::shared_ptr<MainMenu> active();

  private:
    MainMenu() = default;
};

class PreferencesMenu : public Gtk::Menu {
  public:
    explicit PreferencesMenu(AppMenuModel& model);
    // The rows of an already decided submenu.
    PreferencesMenu(AppMenuModel& model, const std::vector<MenuEntry>& rows);

  private:
    void build(AppMenuModel& model, const std::vector<MenuEntry>& rows);
};

} // namespace tav
