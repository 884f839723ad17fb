#pragma once
// Every pop-up menu of the program: shown at the pointer, a closed callback once it is gone, and the menu kept
// alive until an idle after that, because GTK closes a menu before the chosen item's action runs.
#include <gtkmm/menu.h>

#include <functional>
#include <memory>

namespace tav {

class MenuPopup {
  public:
    // False when the menu could not be shown; `closed` has then already run. Either way the popup holds the
    // menu until an idle after it closed.
    static bool popUpAtPointer(std::shared_ptr<Gtk::Menu> menu, std::function<void()> closed);
    // Menus shown and not yet released.
    static int liveCount();
};

} // namespace tav
