#pragma once
// One notification card: the workspace's icon, the note's title, body and time, and a close button.
#include "platform/Color.hpp"
#include "ui/notifications/NotificationsPanelLayout.hpp"

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace tav {

class NotificationItemView final : public Gtk::EventBox {
  public:
    NotificationItemView();

    void setCard(const NotificationCard& card, const Glib::RefPtr<Gdk::Pixbuf>& iconImage, const Rgba& background);

    Gtk::Grid bkg;
    Gtk::Image icon;
    Gtk::Label title;
    Gtk::Label body;
    Gtk::Label time;
    Gtk::Button closeBtn;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    Rgba background_;
};

} // namespace tav
