#pragma once
// A password field that remembers whether it is being edited: from taking the focus, or having its text
// selected, until it gives the focus up.
#include <gtkmm/entry.h>

namespace tav {

class FocusingSecureTextField : public Gtk::Entry {
  public:
    FocusingSecureTextField();

    bool isFocused = false;

    // Selects the whole text, as a field that takes the focus by the keyboard does.
    void selectText();

  protected:
    bool on_focus_in_event(GdkEventFocus* event) override;
    bool on_focus_out_event(GdkEventFocus* event) override;
};

} // namespace tav
