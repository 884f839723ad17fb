#pragma once
// The cards' scroller: vertical only and overlaid on the cards, so it takes no width from them.
#include <gtkmm/scrolledwindow.h>

namespace tav {

class NotificationsScrollView final : public Gtk::ScrolledWindow {
  public:
    NotificationsScrollView();

    void scrollToTop();
};

} // namespace tav
