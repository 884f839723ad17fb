#pragma once
// The content of the user-agent window: the editable identity text over Update and Cancel.
#include "controls/buttons/FlatButton.hpp"
#include "ui/FocusingTextField.hpp"

#include <gtkmm/box.h>

#include <functional>

namespace tav {

class UserAgentView final : public Gtk::Box {
  public:
    UserAgentView();

    // Shows the text and styles the buttons for the current theme.
    void fill(const std::string& text, std::function<void()> update, std::function<void()> cancel);

    FocusingTextField userAgentField;
    FlatButton updateButton;
    FlatButton cancelButton;

  private:
    Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 10};
};

} // namespace tav
