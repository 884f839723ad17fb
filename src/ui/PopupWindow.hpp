#pragma once
// A borderless, keep-above popup window that takes the keyboard; where a compositor runs its background is
// clear and its content draws its own shape.
#include <gtkmm/window.h>

namespace tav {

class PopupWindow : public Gtk::Window {
  public:
    PopupWindow();

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

} // namespace tav
