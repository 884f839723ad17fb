#include "ui/notifications/NotificationsScrollView.hpp"

#include "ui/notifications/NotificationsPanelLayout.hpp"

#include <gtkmm/adjustment.h>

namespace tav {

NotificationsScrollView::NotificationsScrollView() {
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    set_shadow_type(Gtk::SHADOW_NONE);
    set_overlay_scrolling(true);
    // A style change elsewhere must not give the cards a scroller that takes room.
    property_overlay_scrolling().signal_changed().connect([this] {
        if (!get_overlay_scrolling()) set_overlay_scrolling(true);
    });
    set_margin_bottom(int(NotificationsPanelLayout::bottomInset));
}

void NotificationsScrollView::scrollToTop() {
    const auto adjustment = get_vadjustment();
    adjustment->set_value(adjustment->get_lower());
}

} // namespace tav
