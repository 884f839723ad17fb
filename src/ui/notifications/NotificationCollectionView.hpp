#pragma once
// The column of notification cards, newest first, asking its owner for the notes.
#include "ui/notifications/NotificationItem.hpp"

#include <gtkmm/cssprovider.h>
#include <gtkmm/listbox.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace tav {

class NotificationCollectionView final : public Gtk::ListBox {
  public:
    struct DataSource {
        std::function<std::size_t()> count;
        std::function<std::optional<NotificationInfo>(std::size_t)> noteAt;
        // Fills a card for a note.
        std::function<void(NotificationItem&)> fill;
    };

    NotificationCollectionView();

    void setDataSource(DataSource source) { source_ = std::move(source); }
    void reloadData();
    std::size_t itemCount() const { return items_.size(); }
    NotificationItem* item(std::size_t index) { return index < items_.size() ? items_[index].get() : nullptr; }

    std::function<void(std::size_t)> onItemClick;
    std::function<void(std::size_t)> onItemClose;

  private:
    Glib::RefPtr<Gtk::CssProvider> css_;
    DataSource source_;
    std::vector<std::unique_ptr<NotificationItem>> items_;
};

} // namespace tav
