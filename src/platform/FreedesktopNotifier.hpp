#pragma once
// Notifier over org.freedesktop.Notifications, spoken with asynchronous GDBus calls: the main loop never
// waits for the server, a server that owns the name and never answers holds one pending call, and a burst
// from one workspace is paced into one bubble that updates in place (NotificationPacer). Notes (titles and
// bodies from pages) go only to a server of this user, addressed by the unique name the bus named as its.
// A note the engine waits to hear of is posted from the engine's connection instead, and each note's click
// and close are heard on the connection that posted it.
#include "platform/GOwned.hpp"
#include "platform/LifeToken.hpp"
#include "platform/NotificationPacer.hpp"
#include "platform/Notifier.hpp"

#include <gio/gio.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class FreedesktopNotifier final : public Notifier {
  public:
    struct Timing {
        // A burst of one group within this interval becomes one desktop notification.
        double quietSeconds = 2.0;
        // How long one call may wait for the server before the next may go.
        int callTimeoutMs = 10000;
    };

    explicit FreedesktopNotifier(Scheduler& scheduler);
    FreedesktopNotifier(Scheduler& scheduler, Timing timing);
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    void setActivationHandler(ActivationHandler handler) override;
    std::string deliver(const DesktopNotification& notification) override;
    void remove(const std::string& key) override;
    std::size_t unsentCount() const override;

    // Notifications on the desktop and neither clicked, removed nor closed by the server.
    std::size_t deliveredCount() const;

  private:
    struct Entry {
        DesktopNotification notification;
        std::uint32_t serverID = 0; // 0 until the server answered
        bool removed = false;       // taken back while its call was under way
        bool continuesBurst = false;
    };

    void send(const std::string& key, bool continuesBurst);
    void checkServer(const std::string& key);
    void sendWithCapabilities(const std::string& key);
    void shown(const std::string& key, std::uint32_t serverID);
    void failed(const std::string& key, const GError* error);
    void notShown(const std::string& key, const std::string& reason);
    void serverChanged(const char* owner);
    void answered(const std::string& key, GVariant* reply, const GError* error);
    void closeOnServer(std::uint32_t serverID, bool onEngineBus);
    void forgetShown();
    std::string keyOf(std::uint32_t serverID) const;
    void onSignal(const char* signal, GVariant* parameters, bool onEngineBus);
    void subscribe(GDBusConnection* bus, guint* subscriptions);

    Scheduler& scheduler_;
    Timing timing_;
    GRef<GDBusConnection> bus_;
    GRef<GCancellable> cancellable_;
    guint watch_ = 0;
    // ActionInvoked and NotificationClosed on each connection.
    guint subscriptions_[2] = {0, 0};
    // The process's shared one, where the engine waits for the server's word on the notes posted for it.
    GRef<GDBusConnection> engineBus_;
    guint engineSubscriptions_[2] = {0, 0};
    ActivationHandler handler_;
    std::map<std::string, Entry> entries_;
    // The key last shown per group, whose bubble the rest of a burst replaces.
    std::map<std::string, std::string> lastOfGroup_;
    std::uint64_t counter_ = 0;
    // The one under way has not reached the server yet: it is still asking for the capabilities or the owner.
    bool sendingUnsent_ = false;
    std::optional<bool> bodyMarkup_;
    // The server's unique name once the bus said it runs as this user; any change of owner forgets it.
    std::optional<std::string> server_;
    // Counts the owner changes, so a check that began before one does not vouch for the new owner.
    std::uint64_t serverChanges_ = 0;
    // Posted steps run only while the notifier lives.
    LifeToken alive_;
    NotificationPacer pacer_;
};

} // namespace tav
