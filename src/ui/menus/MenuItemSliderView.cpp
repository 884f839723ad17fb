#include "ui/menus/MenuItemSliderView.hpp"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace tav {

MenuItemSliderView::MenuItemSliderView(int width, int height)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      slider(Gtk::ORIENTATION_HORIZONTAL) {
    set_size_request(width, height);
    set_margin_start(5);
    set_margin_end(5);

    auto css = Gtk::CssProvider::create();
    css->load_from_data("label { font-size: 14px; }");
    titleLabel.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    titleLabel.set_halign(Gtk::ALIGN_START);
    titleLabel.set_xalign(0);
    titleLabel.set_selectable(false);

    slider.set_draw_value(false);
    slider.set_digits(-1);
    slider.set_hexpand(true);

    valueLabel.set_halign(Gtk::ALIGN_END);
    valueLabel.set_xalign(1);
    valueLabel.set_size_request(36, -1);

    pack_start(titleLabel, Gtk::PACK_SHRINK);
    pack_start(slider, Gtk::PACK_EXPAND_WIDGET);
    pack_start(valueLabel, Gtk::PACK_SHRINK);
    show_all();
}

} // namespace tav
