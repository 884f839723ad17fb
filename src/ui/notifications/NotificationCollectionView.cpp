#include "ui/notifications/NotificationCollectionView.hpp"

#include <gtkmm/cssprovider.h>

namespace tav {

NotificationCollectionView::NotificationCollectionView() {
    set_selection_mode(Gtk::SELECTION_SINGLE);
    set_activate_on_single_click(true);
    // Cards draw their own rounded background over the panel's.
    auto css = Gtk::CssProvider::create();
    css->load_from_data("list, row { background: transparent; padding: 0; }");
    get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    css_ = css;
    signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
        if (row && onItemClick) onItemClick(std::size_t(row->get_index()));
    });
}

void NotificationCollectionView::reloadData() {
    for (auto& item : items_)
        remove(*item);
    items_.clear();
    const std::size_t count = source_.count ? source_.count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto item = std::make_unique<NotificationItem>();
        item->note = source_.noteAt(i);
        if (source_.fill) source_.fill(*item);
        NotificationItem* row = item.get();
        item->view().closeBtn.signal_clicked().connect([this, row] {
            if (onItemClose) onItemClose(std::size_t(row->get_index()));
        });
        item->get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        append(*item);
        item->show();
        items_.push_back(std::move(item));
    }
}

} // namespace tav
