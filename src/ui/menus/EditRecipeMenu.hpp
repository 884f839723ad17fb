#pragma once
// The menu of one index-page favourite: "Edit" opens the favourite panel for it, "Delete" removes it at once.
#include <gtkmm/menu.h>

#include <string>

namespace tav {

class AddRecipeWindowController;
class FavouriteActions;

class EditRecipeMenu : public Gtk::Menu {
  public:
    EditRecipeMenu(std::string domainID, AddRecipeWindowController& panel, FavouriteActions& actions);

    const std::string& domainID() const { return domainID_; }
    void editRecipe();
    void deleteRecipe();

  private:
    void buildItems();

    const std::string domainID_;
    AddRecipeWindowController& panel_;
    FavouriteActions& actions_;
};

} // namespace tav
