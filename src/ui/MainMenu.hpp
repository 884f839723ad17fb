#pragma once
// The application menu, built afresh for every showing from the menu model, and its preferences submenu.
#include "ui/AppMenuModel.hpp"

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
