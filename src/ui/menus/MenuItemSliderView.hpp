#pragma once
// A title, a slider and a value label stacked for a menu row (the value label stays empty).
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

namespace tav {

class MenuItemSliderView : public Gtk::Box {
  public:
    MenuItemSliderView(int width, int height);

    static constexpr int kWidth = 150;
    static constexpr int kHeight = 70;

    Gtk::Label titleLabel;
    Gtk::Scale slider;
    Gtk::Label valueLabel;
};

} // namespace tav
