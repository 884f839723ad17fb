/*
 * Turns logind's sleep signal into a callback on waking. Starting opens a bus connection
 * asynchronously; once it is there, the signal is subscribed to and each one is filtered so that
 * only the end of a sleep gets through. The pending connection and the subscription both hold a
 * bare pointer to the watcher, so the destructor cancels the one and removes the other.
 */
#include "platform/SystemSleepWatcher.hpp"

#include "platform/Log.hpp"

#include <gio/gio.h>

namespace tav {

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kPath = "/org/freedesktop/login1";

} // namespace

SystemSleepWatcher::SystemSleepWatcher(std::optional<std::string> busAddress) : busAddress_(std::move(busAddress)) {}

SystemSleepWatcher::~SystemSleepWatcher() {
    if (cancellable_) g_cancellable_cancel(cancellable_.get());
    if (bus_ && subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void SystemSleepWatcher::start(std::function<void()> woke) {
    woke_ = std::move(woke);
    // The cancellable stays set after the first start, even if the connection failed, so later
    // calls only replace the callback and make no new attempt.
    if (cancellable_ || bus_) return;
    cancellable_ = GRef<GCancellable>::adopt(g_cancellable_new());
    if (busAddress_) {
        // A connection made by address has to be told that it talks to a message bus: only then
        // does it say hello and ask the bus for matching signals.
        g_dbus_connection_new_for_address(
            busAddress_->c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable_.get(),
            [](GObject*, GAsyncResult* result, gpointer self) {
                GErrorBox error;
                auto bus = GRef<GDBusConnection>::adopt(g_dbus_connection_new_for_address_finish(result, into(error)));
                connected(std::move(bus), std::move(error), self);
            },
            this);
    } else {
        g_bus_get(
            G_BUS_TYPE_SYSTEM, cancellable_.get(),
            [](GObject*, GAsyncResult* result, gpointer self) {
                GErrorBox error;
                auto bus = GRef<GDBusConnection>::adopt(g_bus_get_finish(result, into(error)));
                connected(std::move(bus), std::move(error), self);
            },
            this);
    }
}

void SystemSleepWatcher::connected(GRef<GDBusConnection> bus, GErrorBox error, void* data) {
    // A cancelled call means the watcher is gone.
    if (!bus && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    // The pointer is used only past the cancellation check, since a cancelled call can finish
    // after the destructor.
    auto* self = static_cast<SystemSleepWatcher*>(data);
    if (!bus) {
        log::info(std::string("No system bus, so waking from sleep goes unseen: ") + (error ? error->message : ""));
        return;
    }
    self->subscribe(std::move(bus));
}

bool SystemSleepWatcher::isWake(GVariant* parameters) {
    // The type is checked first because unpacking needs an exact match. Parameters (false) give
    // true, while (true), null or another shape give false.
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return false;
    gboolean goingToSleep = TRUE;
    g_variant_get(parameters, "(b)", &goingToSleep);
    return !goingToSleep;
}

void SystemSleepWatcher::subscribe(GRef<GDBusConnection> bus) {
    bus_ = std::move(bus);
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_.get(), kLogin, kManager, "PrepareForSleep", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer data) {
            auto* self = static_cast<SystemSleepWatcher*>(data);
            if (isWake(parameters) && self->woke_) self->woke_();
        },
        this, nullptr);
}

} // namespace tav
