#pragma once
// A text field that tells whether it holds its window's keyboard focus, even while the window itself is not
// active (a field stays its window's focus when another window is clicked).
#include <gtkmm/entry.h>

namespace tav {

class FocusingTextField : public Gtk::Entry {
  public:
    explicit FocusingTextField(bool secret = false);
    bool isFocused() const { return is_focus(); }
};

} // namespace tav
