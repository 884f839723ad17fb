#pragma once
// The favourite panel's window: undecorated, kept above the pads, with a rounded translucent background
// where a compositor runs and a rounded shape where none does.
#include <gtkmm/window.h>

namespace tav {

class AddRecipeWindow : public Gtk::Window {
  public:
    AddRecipeWindow();
    static constexpr int kLevel = 4; // floating + 1
    static constexpr double kCornerRadius = 20;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

} // namespace tav
