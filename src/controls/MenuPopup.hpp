#pragma once
// Every pop-up menu of the program: placed at or near the pointer (or at a given point), drawn in the
// program's light or dark look, a closed callback once it is gone, and the menu kept alive until an idle after
// that, because GTK closes a menu before the chosen item's action runs.
#include "controls/MenuPlacement.hpp"

#include <gtkmm/menu.h>

#include <functional>
#include <memory>

namespace tav {

class MenuPopup {
  public:
    // False when the menu could not be shown; `closed` has then already run. Either way the popup holds the
    // menu until an idle after it closed.
    static bool popUp(std::shared_ptr<Gtk::Menu> menu, MenuPlacement placement, std::function<void()> closed);
    static bool popUpAtPointer(std::shared_ptr<Gtk::Menu> menu, std::function<void()> closed) {
        return popUp(std::move(menu), MenuPlacement::atPointer(), std::move(closed));
    }
    // Gives the menu and its submenus the dark or the light look, whatever the desktop's GTK theme is.
    static void applyLook(Gtk::Menu& menu, bool dark);
    // Menus shown and not yet released.
    static int liveCount();
};

} // namespace tav
