#include "ui/notifications/NotificationItemView.hpp"

#include "controls/ImageOperations.hpp"

#include <cmath>

namespace tav {

NotificationItemView::NotificationItemView() {
    set_visible_window(false);
    set_app_paintable(true);
    set_size_request(int(NotificationsPanelLayout::cardWidth), int(NotificationsPanelLayout::cardHeight));
    set_halign(Gtk::ALIGN_CENTER);
    bkg.set_column_spacing(8);
    bkg.set_margin_start(10);
    bkg.set_margin_end(10);
    bkg.set_margin_top(8);
    bkg.set_margin_bottom(8);
    icon.set_valign(Gtk::ALIGN_START);
    for (Gtk::Label* label : {&title, &body}) {
        label->set_xalign(0);
        label->set_hexpand(true);
        label->set_ellipsize(Pango::ELLIPSIZE_END);
    }
    Pango::AttrList bold;
    auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
    bold.insert(weight);
    title.set_attributes(bold);
    body.set_lines(2);
    body.set_line_wrap(true);
    body.set_valign(Gtk::ALIGN_START);
    time.set_valign(Gtk::ALIGN_START);
    closeBtn.set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
    closeBtn.set_relief(Gtk::RELIEF_NONE);
    closeBtn.set_no_show_all(true);
    bkg.attach(icon, 0, 0, 1, 2);
    bkg.attach(title, 1, 0, 1, 1);
    bkg.attach(time, 2, 0, 1, 1);
    bkg.attach(body, 1, 1, 2, 1);
    bkg.attach(closeBtn, 3, 0, 1, 1);
    add(bkg);
    bkg.show_all();
}

void NotificationItemView::setCard(const NotificationCard& card, const Glib::RefPtr<Gdk::Pixbuf>& iconImage,
                                   const Rgba& background) {
    if (iconImage)
        icon.set(iconImage->scale_simple(32, 32, Gdk::INTERP_BILINEAR));
    else
        icon.clear();
    title.set_text(card.title);
    body.set_text(card.body);
    time.set_text(card.time);
    closeBtn.hide();
    set_opacity(card.alpha);
    background_ = background;
    queue_draw();
}

bool NotificationItemView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = get_allocated_width(), h = get_allocated_height();
    const double r = NotificationsPanelLayout::cardRadius;
    roundedRectPath(cr, {0, 0, w, h}, r);
    cr->set_source_rgba(background_.red, background_.green, background_.blue, background_.alpha);
    cr->fill();
    return Gtk::EventBox::on_draw(cr);
}

} // namespace tav
