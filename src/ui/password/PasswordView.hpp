#pragma once
// The user name and password prompt's content: two fields and a confirm button. Escape empties the field being
// edited; Return never reaches the fields, and leaves the password field focused.
#include "controls/buttons/FlatButton.hpp"
#include "ui/FocusingTextField.hpp"
#include "ui/password/FocusingSecureTextField.hpp"

#include <gtkmm/box.h>

#include <string>

namespace tav {

class PasswordView : public Gtk::Box {
  public:
    enum class KeyAction { defaultHandling, clearUsername, clearPassword, take, refocusPassword };
    struct FieldState {
        bool focused = false;
        bool hasText = false;
    };

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 132;

    PasswordView();

    // What a key pressed without modifiers does; keys with modifiers always get the default handling.
    static KeyAction keyAction(guint keyval, bool modified, FieldState usernameField, FieldState passwordField);
    // Runs before the fields see the key; true when it was taken.
    bool performKeyEquivalent(GdkEventKey* event);

    FocusingTextField usernameField;
    FocusingSecureTextField passwordField;
    FlatButton confirmButton;
    std::string username;
};

} // namespace tav
