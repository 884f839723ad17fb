#include "ui/notifications/NotificationItem.hpp"

#include "ui/notifications/NotificationsPanelLayout.hpp"

namespace tav {

NotificationItem::NotificationItem() {
    set_name("NotificationItem");
    set_margin_bottom(int(NotificationsPanelLayout::lineSpacing));
    add(view_);
    view_.show();
}

} // namespace tav
