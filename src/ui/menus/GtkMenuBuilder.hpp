#pragma once
// Turns menu rows into GTK menu items. Check states are set before any action is connected, so building a
// menu never runs an action.
#include "ui/menus/MenuEntry.hpp"

#include <gtkmm/menu.h>

#include <functional>
#include <string>

namespace tav {

class GtkMenuBuilder {
  public:
    // Makes the widget of a view row (managed), or null to leave the row out.
    using ViewFactory = std::function<Gtk::Widget*(const std::string& view)>;
    // Makes the submenu of a submenu row (managed).
    using SubmenuFactory = std::function<Gtk::Menu*(const MenuEntry& entry)>;

    static void fill(Gtk::Menu& menu, const std::vector<MenuEntry>& rows, const ViewFactory& views,
                     const SubmenuFactory& submenus);

    // The GDK key of a key-equivalent text; 0 when there is none.
    static unsigned keyvalForKeyEquivalent(const std::string& text);
};

} // namespace tav
