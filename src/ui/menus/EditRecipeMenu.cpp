/*
 * Builds a two-item menu tied to one favourite's id and forwards each choice, Edit to the panel
 * and Delete to the favourite actions. Both are held by reference, so they must outlive the menu.
 */
#include "ui/menus/EditRecipeMenu.hpp"

#include "platform/Localization.hpp"
#include "recipes/FavouriteActions.hpp"
#include "ui/panels/AddRecipeWindowController.hpp"

#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

namespace tav {

EditRecipeMenu::EditRecipeMenu(std::string domainID, AddRecipeWindowController& panel, FavouriteActions& actions)
    : domainID_(std::move(domainID)),
      panel_(panel),
      actions_(actions) {
    buildItems();
}

void EditRecipeMenu::buildItems() {
    // Managed items belong to the menu and go with it, so their handlers can capture this.
    auto* edit = Gtk::manage(new Gtk::MenuItem(localized("Edit")));
    edit->signal_activate().connect([this] { editRecipe(); });
    append(*edit);
    append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
    auto* remove = Gtk::manage(new Gtk::MenuItem(localized("Delete")));
    remove->signal_activate().connect([this] { deleteRecipe(); });
    append(*remove);
    show_all();
}

void EditRecipeMenu::editRecipe() { panel_.show(domainID_); }

void EditRecipeMenu::deleteRecipe() { actions_.removeFavoriteRecipe(domainID_); }

} // namespace tav
