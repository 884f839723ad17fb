#pragma once
// One row of the notification list: the note it shows and its card.
#include "state/NotificationInfo.hpp"
#include "ui/notifications/NotificationItemView.hpp"

#include <gtkmm/listboxrow.h>

#include <optional>

namespace tav {

class NotificationItem final : public Gtk::ListBoxRow {
  public:
    NotificationItem();

    std::optional<NotificationInfo> note;
    NotificationItemView& view() { return view_; }

  private:
    NotificationItemView view_;
};

} // namespace tav
