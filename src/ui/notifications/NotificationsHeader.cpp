/*
 * Builds the strip's clear button, which does nothing by itself: whoever owns the strip connects
 * to its click and does the clearing.
 */
#include "ui/notifications/NotificationsHeader.hpp"

#include "platform/Localization.hpp"
#include "ui/notifications/NotificationsPanelLayout.hpp"

namespace tav {

NotificationsHeader::NotificationsHeader() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
    set_size_request(-1, int(NotificationsPanelLayout::headerHeight));
    clearBtn.set_label(localized("Clear"));
    clearBtn.set_relief(Gtk::RELIEF_NONE);
    clearBtn.set_valign(Gtk::ALIGN_CENTER);
    // Packed from the end, so the button sits at the far side, 10 pixels in.
    pack_end(clearBtn, Gtk::PACK_SHRINK, 10);
}

} // namespace tav
