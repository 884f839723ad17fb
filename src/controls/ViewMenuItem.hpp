#pragma once
// A menu item that shows a widget which takes the pointer itself (buttons, sliders). GTK covers every menu
// item with an input-only window of its own; this item lowers it so the widget's children get the clicks,
// and never activates (which would close the menu).
#include <gtkmm/menuitem.h>

namespace tav {

class ViewMenuItem : public Gtk::MenuItem {
  public:
    ViewMenuItem();

  protected:
    void on_map() override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
};

} // namespace tav
