/*
 * Builds the prompt's two entries and button, and decides what Escape and Return do before the
 * entries get them. keyAction makes the choice from plain values alone, and performKeyEquivalent
 * gathers those values from the widgets and carries the choice out.
 */
#include "ui/password/PasswordView.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"

#include <gdk/gdkkeysyms.h>

namespace tav {

PasswordView::PasswordView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
    set_size_request(kWidth, kHeight);
    set_border_width(16);
    usernameField.set_placeholder_text(localized("Enter username"));
    passwordField.set_placeholder_text(localized("Enter password"));
    confirmButton.setTitle(localized("Submit"));
    confirmButton.setFont(Pango::FontDescription("Sans 11"));
    confirmButton.setImagePosition(ImagePosition::noImage);
    confirmButton.set_size_request(-1, 28);
    // Read once here, so a later theme change does not recolour the button.
    const Rgba text = isDarkTheme() ? Rgba::white() : Rgba::black();
    confirmButton.setTextColor(text);
    confirmButton.setTextActiveColor(text);
    confirmButton.setMomentary(true);
    confirmButton.setOn(false);
    pack_start(usernameField, Gtk::PACK_SHRINK);
    pack_start(passwordField, Gtk::PACK_SHRINK);
    pack_end(confirmButton, Gtk::PACK_SHRINK);
    show_all();
}

PasswordView::KeyAction PasswordView::keyAction(guint keyval, bool modified, FieldState usernameField,
                                                FieldState passwordField) {
    if (modified) return KeyAction::defaultHandling;
    switch (keyval) {
    case GDK_KEY_Escape:
        // With a name typed and focused, the first Escape clears it. A second one finds the field
        // empty and gets the default handling.
        if (usernameField.focused && usernameField.hasText) return KeyAction::clearUsername;
        if (passwordField.focused && passwordField.hasText) return KeyAction::clearPassword;
        // An empty field hands Escape on to whatever the window's owner does with it.
        return KeyAction::defaultHandling;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        // The main and keypad Enter keys act alike.
        return passwordField.focused ? KeyAction::refocusPassword : KeyAction::take;
    default:
        return KeyAction::defaultHandling;
    }
}

bool PasswordView::performKeyEquivalent(GdkEventKey* event) {
    // Shift counts as a modifier, so Shift+Return gets the default handling. Caps Lock and Num
    // Lock are not in the mask and change nothing.
    const bool modified = event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);
    switch (keyAction(event->keyval, modified, {usernameField.isFocused(), !usernameField.get_text().empty()},
                      {passwordField.isFocused, !passwordField.get_text().empty()})) {
    case KeyAction::clearUsername:
        usernameField.set_text("");
        return true;
    case KeyAction::clearPassword:
        passwordField.set_text("");
        return true;
    case KeyAction::refocusPassword:
        // The field already has the focus. Grabbing it again selects its text under GTK's default
        // settings.
        passwordField.grab_focus();
        return true;
    case KeyAction::take:
        // The key is used up with no other effect, so the focused entry does not get it.
        return true;
    case KeyAction::defaultHandling:
        return false;
    }
    return false;
}

} // namespace tav
