#pragma once
// The status item on a Linux desktop: a StatusNotifierItem while a StatusNotifierWatcher takes it, the XEmbed
// tray icon otherwise. Creating one shows the item; destroying it takes the item away.
#include "platform/EmbeddedStatusIcon.hpp"
#include "platform/StatusItem.hpp"
#include "platform/StatusNotifierItem.hpp"

#include <memory>

namespace tav {

class DesktopStatusItem final : public StatusItem {
  public:
    enum class Backend { none, statusNotifier, embedded };

    DesktopStatusItem();
    ~DesktopStatusItem() override;

    void setEventHandler(EventHandler handler) override;
    void setImage(const Glib::RefPtr<Gdk::Pixbuf>& image) override;
    unsigned pointerState() const override;

    Backend backend() const { return backend_; }
    const std::string& busName() const { return item_->busName(); }

  private:
    void report(StatusItemEvent::Kind kind, unsigned state, bool outsideClick);
    void useStatusNotifier(bool registered);

    EventHandler handler_;
    Glib::RefPtr<Gdk::Pixbuf> image_;
    Backend backend_ = Backend::none;
    std::unique_ptr<EmbeddedStatusIcon> embedded_;
    std::unique_ptr<StatusNotifierItem> item_;
};

} // namespace tav
