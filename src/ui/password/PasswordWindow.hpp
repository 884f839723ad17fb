#pragma once
// The password prompt's window: an undecorated rounded panel above normal windows holding a PasswordView,
// sized to it. The view sees every key before its fields do.
#include "ui/password/PasswordView.hpp"

#include <gtkmm/window.h>

namespace tav {

class PasswordWindow : public Gtk::Window {
  public:
    static constexpr double kCornerRadius = 20;

    PasswordWindow();

    PasswordView passwordView;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_key_press_event(GdkEventKey* event) override;
};

} // namespace tav
