/*
 * Wraps its view in a named widget whose bottom margin is the panel's line spacing.
 */
#include "ui/NotificationItem.hpp"

#include "ui/NotificationsPanelLayout.hpp"

namespace tav {

NotificationItem::NotificationItem() {
    set_name("NotificationItem");
    set_margin_bottom(int(NotificationsPanelLayout::lineSpacing));
    add(view_);
    view_.show();
}

} // namespace tav
