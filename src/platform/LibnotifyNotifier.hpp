#pragma once
// Notifier over libnotify (org.freedesktop.Notifications). libnotify's calls are synchronous, so nothing is
// sent while no server owns the name and none can be started: the main loop never waits on an absent peer.
#include "platform/Notifier.hpp"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <cstdint>
#include <optional>

namespace tav {

class LibnotifyNotifier final : public Notifier {
  public:
    LibnotifyNotifier();
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    void setActivationHandler(ActivationHandler handler) override;
    std::string deliver(const DesktopNotification& notification) override;
    void remove(const std::string& key) override;

    // Notifications shown and neither clicked, removed nor closed by the server.
    std::size_t deliveredCount() const { return delivered_.size(); }

  private:
    struct Delivered {
        NotifyNotification* notification = nullptr;
        std::map<std::string, std::string> userInfo;
        gulong closedHandler = 0;
    };
    enum class Server { unknown, running, absent };

    bool serverReachable();
    bool serverTakesBodyMarkup();
    void forget(const std::string& key, bool closeOnServer);
    void forgetAll();
    std::string keyOf(NotifyNotification* notification) const;

    static void onAction(NotifyNotification* notification, char* action, gpointer self);
    static void onClosed(NotifyNotification* notification, gpointer self);

    ActivationHandler handler_;
    std::map<std::string, Delivered> delivered_;
    std::uint64_t counter_ = 0;
    guint watch_ = 0;
    Server server_ = Server::unknown;
    std::optional<bool> bodyMarkup_;
};

} // namespace tav
