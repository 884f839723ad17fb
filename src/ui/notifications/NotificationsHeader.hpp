#pragma once
// The strip above the notification cards, holding the button that clears them all.
#include <gtkmm/box.h>
#include <gtkmm/button.h>

namespace tav {

class NotificationsHeader final : public Gtk::Box {
  public:
    NotificationsHeader();

    Gtk::Button clearBtn;
};

} // namespace tav
