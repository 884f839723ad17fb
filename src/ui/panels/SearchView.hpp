#pragma once
// The shortcut window's content: the recorder, 38 high, 10 in from each side and centred vertically, with
// a line beneath it for a refused combination.
#include "ui/panels/ShortcutRecorder.hpp"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

namespace tav {

class SearchView : public Gtk::Box {
  public:
    SearchView();
    ShortcutRecorder& recorderView() { return recorder_; }
    const ShortcutRecorder& recorderView() const { return recorder_; }
    Gtk::Label& messageLabel() { return message_; }

  private:
    ShortcutRecorder recorder_;
    Gtk::Label message_;
};

} // namespace tav
