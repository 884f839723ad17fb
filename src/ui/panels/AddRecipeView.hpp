#pragma once
// The favourite panel's content: the favourite's title and address and a confirm button. Confirming hands the
// texts exactly as typed to the controller, which keeps a stored value wherever a field was left empty; a text
// the store refuses keeps the panel open with the reason.
#include "controls/buttons/FlatButton.hpp"
#include "ui/FocusingTextField.hpp"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace tav {

class IndexPageStore;
class FavouriteActions;

class AddRecipeView : public Gtk::Box {
  public:
    // `done` closes the panel.
    AddRecipeView(const IndexPageStore& store, FavouriteActions& actions, std::function<void()> done);

    // Empties both fields, then fills them from the stored favourite when there is one.
    void configure(const std::string& domainID);
    void confirm();
    const std::string& domainID() const { return domainID_; }

    FocusingTextField titleField;
    FocusingTextField addressField;
    FlatButton addRecipeButton;
    // Why the panel stayed open after a confirm; hidden until then.
    Gtk::Label refusal;

  private:
    const IndexPageStore& store_;
    FavouriteActions& actions_;
    std::function<void()> done_;
    std::string domainID_;
};

} // namespace tav
