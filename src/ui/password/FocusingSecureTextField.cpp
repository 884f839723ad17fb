/*
 * Keeps isFocused in step with the focus events of an entry that masks its text.
 */
#include "ui/password/FocusingSecureTextField.hpp"

namespace tav {

FocusingSecureTextField::FocusingSecureTextField() { set_visibility(false); }

void FocusingSecureTextField::selectText() {
    // An end of -1 reaches to the end of the text. Selecting does not itself move the focus.
    select_region(0, -1);
    isFocused = true;
}

bool FocusingSecureTextField::on_focus_in_event(GdkEventFocus* event) {
    const bool handled = Gtk::Entry::on_focus_in_event(event);
    isFocused = has_focus();
    return handled;
}

bool FocusingSecureTextField::on_focus_out_event(GdkEventFocus* event) {
    isFocused = false;
    return Gtk::Entry::on_focus_out_event(event);
}

} // namespace tav
