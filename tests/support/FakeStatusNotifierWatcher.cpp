/*
 * Plays the tray watcher on the bus and also acts as a host that talks to the registered items.
 * Registrations arrive through onCall and NewIcon signals through a subscription made in the
 * constructor; both are stored under the mutex for the getters. In the other direction, callItem
 * sends a call and forgets it, while itemProperty waits for its answer. The object and the
 * subscription exist before start claims the name, so an item that reacts to the name finds both
 * ready.
 */
#include "support/FakeStatusNotifierWatcher.hpp"

#include "support/MainLoop.hpp"

namespace tav::test {
namespace {

constexpr const char* introspection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  </interface>
</node>)";

} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher() {
    exportObject("/StatusNotifierWatcher", introspection);
    // GDBus delivers signals in the main context that was the thread default when subscribing, so
    // the subscription is made on the peer's side. No sender or path is given, so NewIcon from any
    // item is counted.
    runOnPeer([this] {
        subscription_ = g_dbus_connection_signal_subscribe(
            connection(), nullptr, "org.kde.StatusNotifierItem", "NewIcon", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, gpointer self) {
                auto* watcher = static_cast<FakeStatusNotifierWatcher*>(self);
                std::lock_guard lock(watcher->mutex_);
                ++watcher->newIcons_;
            },
            this, nullptr);
    });
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher() {
    // The callback holds a bare pointer to this object, so the subscription is dropped before the
    // peer stops and the members go away.
    runOnPeer([this] { g_dbus_connection_signal_unsubscribe(connection(), subscription_); });
    stop();
}

bool FakeStatusNotifierWatcher::start() { return ownName(busName); }

std::vector<std::string> FakeStatusNotifierWatcher::registrations() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

int FakeStatusNotifierWatcher::newIconSignals() const {
    std::lock_guard lock(mutex_);
    return newIcons_;
}

GVariant* FakeStatusNotifierWatcher::onCall(const std::string&, const std::string&, const std::string& method,
                                            GVariant* parameters) {
    if (method == "RegisterStatusNotifierItem") {
        const char* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        std::lock_guard lock(mutex_);
        registrations_.emplace_back(service);
    }
    // Host registrations are acknowledged too, but leave no record.
    return g_variant_new("()");
}

void FakeStatusNotifierWatcher::callItem(const std::string& item, const std::string& method, int x, int y) {
    // With no callback there is no way to learn of a failure; a test has to look for the effect in
    // the item itself.
    g_dbus_connection_call(connection(), item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                           method.c_str(), g_variant_new("(ii)", x, y), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000,
                           nullptr, nullptr, nullptr);
}

std::shared_ptr<GVariant> FakeStatusNotifierWatcher::itemProperty(const std::string& item,
                                                                  const std::string& property) {
    struct Answer {
        bool done = false;
        GVariant* value = nullptr;
    } answer;
    g_dbus_connection_call(
        connection(), item.c_str(), "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.kde.StatusNotifierItem", property.c_str()), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* a = static_cast<Answer*>(data);
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            if (reply) {
                // Unpacking "v" gives a new reference to the inner value, which outlives the reply
                // and is later released by the returned pointer.
                g_variant_get(reply, "(v)", &a->value);
                g_variant_unref(reply);
            }
            a->done = true;
        },
        &answer);
    // The callback writes into answer on this stack frame, so the wait must outlast the call's own
    // 5000 ms timeout. A failed call also sets done, with value still null.
    runUntil([&] { return answer.done; }, 10);
    if (!answer.value) return nullptr;
    return std::shared_ptr<GVariant>(answer.value, g_variant_unref);
}

} // namespace tav::test
