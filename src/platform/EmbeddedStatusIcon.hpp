#pragma once
// The XEmbed tray icon (GtkStatusIcon), for desktops whose tray has no StatusNotifierWatcher. Unlike a
// StatusNotifierItem it sees presses and releases with their modifier state, so a long press works here.
#include "platform/GOwned.hpp"
#include "platform/StatusItem.hpp"

#include <gtk/gtk.h>

namespace tav {

class EmbeddedStatusIcon {
  public:
    explicit EmbeddedStatusIcon(StatusItem::EventHandler handler);
    ~EmbeddedStatusIcon();
    EmbeddedStatusIcon(const EmbeddedStatusIcon&) = delete;
    EmbeddedStatusIcon& operator=(const EmbeddedStatusIcon&) = delete;

    void setImage(const Glib::RefPtr<Gdk::Pixbuf>& image);
    // True once a tray took the icon in.
    bool isEmbedded() const;

  private:
    void report(StatusItemEvent::Kind kind, unsigned state);

    StatusItem::EventHandler handler_;
    GRef<GtkStatusIcon> icon_;
};

} // namespace tav
