#pragma once
// Our own StatusNotifierItem on the session bus: a fresh well-known name per item (the watcher forgets an item
// when its name goes), registered with the watcher whenever one appears. Clicks arrive as D-Bus calls.
#include "platform/GOwned.hpp"

#include <gdkmm/pixbuf.h>
#include <gio/gio.h>

#include <functional>
#include <string>

namespace tav {

class StatusNotifierItem {
  public:
    struct Handlers {
        std::function<void()> activate;
        std::function<void()> secondaryActivate;
        std::function<void()> contextMenu;
        // True once the watcher took the item, false when it refused it or went away (also at start when none runs).
        std::function<void(bool registered)> registrationChanged;
    };

    explicit StatusNotifierItem(Handlers handlers);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    void setImage(const Glib::RefPtr<Gdk::Pixbuf>& image);
    const std::string& busName() const { return busName_; }
    bool isRegistered() const { return registered_; }

    static constexpr const char* objectPath = "/StatusNotifierItem";
    static constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";

  private:
    static void onCall(GDBusConnection*, const char* sender, const char* path, const char* interface,
                       const char* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* onGetProperty(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                   const char* property, GError** error, gpointer self);

    void registerWithWatcher();
    void setRegistered(bool registered);
    GVariant* iconPixmap() const;

    Handlers handlers_;
    std::string busName_;
    GRef<GDBusConnection> connection_;
    GRef<GCancellable> cancellable_;
    guint ownerId_ = 0;
    guint watcherId_ = 0;
    guint objectId_ = 0;
    bool nameOwned_ = false;
    bool watcherPresent_ = false;
    bool registered_ = false;
    Glib::RefPtr<Gdk::Pixbuf> image_;
};

} // namespace tav
