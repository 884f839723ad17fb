/*
 * Shows desktop notifications through libnotify and passes clicks to one activation handler.
 * deliver checks that a server runs or can be started, prepares the text, shows the notification
 * and files it in delivered_ under a unique key; the action and closed callbacks find that key
 * again by the notification's pointer. Entries leave the map only through forget, which also
 * releases the reference the map owns. A watch on the server's bus name keeps server_ and the
 * cached markup answer current, and empties the map when the server goes.
 */
#include "platform/LibnotifyNotifier.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"

#include <algorithm>

namespace tav {
namespace {

constexpr const char* serverName = "org.freedesktop.Notifications";
// Questions to the bus daemon itself; it answers at once unless the session is broken.
constexpr int busDaemonTimeoutMs = 2000;

// On true the caller owns *reply and must release it; on false there is nothing to release.
bool busDaemonSays(const char* method, GVariant* args, const GVariantType* replyType, GVariant** reply) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        log::warning(std::string("No session bus for desktop notifications: ") + error->message);
        g_error_free(error);
        // The arguments arrive as a floating reference that the call would have consumed; with no
        // call made, they are sunk and released here.
        if (args) g_variant_unref(g_variant_ref_sink(args));
        return false;
    }
    *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         method, args, replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START, busDaemonTimeoutMs,
                                         nullptr, nullptr);
    g_object_unref(bus);
    return *reply != nullptr;
}

// Page text may carry broken UTF-8, which D-Bus strings refuse outright.
std::string validUtf8(const std::string& text) {
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

} // namespace

// The watch reports later, from the main loop, so deliver may run before either callback;
// serverReachable covers that gap by asking the bus itself.
LibnotifyNotifier::LibnotifyNotifier() {
    notify_init("Tavloren");
    watch_ = g_bus_watch_name(
        G_BUS_TYPE_SESSION, serverName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, gpointer self) {
            auto* notifier = static_cast<LibnotifyNotifier*>(self);
            notifier->server_ = Server::running;
            notifier->bodyMarkup_.reset();
        },
        [](GDBusConnection*, const char*, gpointer self) {
            auto* notifier = static_cast<LibnotifyNotifier*>(self);
            // A new server numbers its notifications afresh: old ones could answer to its clicks.
            notifier->forgetAll();
            notifier->server_ = Server::absent;
            notifier->bodyMarkup_.reset();
        },
        this, nullptr);
}

// The watch goes first, so that its callbacks cannot reach an object being destroyed. The bubbles
// stay on screen, but their callbacks are detached.
LibnotifyNotifier::~LibnotifyNotifier() {
    g_bus_unwatch_name(watch_);
    forgetAll();
}

void LibnotifyNotifier::setActivationHandler(ActivationHandler handler) { handler_ = std::move(handler); }

// A running server is answered from server_. An unknown one is looked up by name, and an absent
// one goes straight to the question whether the bus can start it.
bool LibnotifyNotifier::serverReachable() {
    if (server_ == Server::running) return true;
    GVariant* reply = nullptr;
    if (server_ == Server::unknown &&
        busDaemonSays("NameHasOwner", g_variant_new("(s)", serverName), G_VARIANT_TYPE("(b)"), &reply)) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        if (owned) {
            server_ = Server::running; // the name watch may not have reported yet
            return true;
        }
    }
    // A server the bus can start on demand counts as running.
    if (!busDaemonSays("ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), &reply)) return false;
    const char** names = nullptr;
    // This format allocates only the array; the strings belong to the reply, so the array is freed
    // alone and the reply must outlive the loop.
    g_variant_get(reply, "(^a&s)", &names);
    bool activatable = false;
    for (const char** name = names; name && *name; ++name)
        activatable = activatable || g_str_equal(*name, serverName);
    g_free(names);
    g_variant_unref(reply);
    return activatable;
}

// Asks the server once and keeps the answer until the name watch sees a server appear or vanish,
// as another server may answer differently. No capabilities at all reads as no markup.
bool LibnotifyNotifier::serverTakesBodyMarkup() {
    if (!bodyMarkup_) {
        GList* caps = notify_get_server_caps();
        bodyMarkup_ = g_list_find_custom(caps, "body-markup", reinterpret_cast<GCompareFunc>(g_strcmp0)) != nullptr;
        g_list_free_full(caps, g_free);
    }
    return *bodyMarkup_;
}

// Gives the key that remove takes and the activation handler receives, or an empty string when
// nothing was shown.
std::string LibnotifyNotifier::deliver(const DesktopNotification& note) {
    if (!serverReachable()) {
        log::warning("Desktop notification not shown: no notification server is running");
        return {};
    }
    // Page text is never markup: a server that reads markup in bodies gets it escaped; summaries are plain.
    const std::string title = validUtf8(note.title);
    std::string body = validUtf8(note.body);
    if (serverTakesBodyMarkup()) {
        gchar* escaped = g_markup_escape_text(body.c_str(), -1);
        body = escaped;
        g_free(escaped);
    }
    NotifyNotification* notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    if (note.image) notify_notification_set_image_from_pixbuf(notification, note.image->gobj());
    notify_notification_set_hint(notification, "suppress-sound", g_variant_new_boolean(TRUE));
    notify_notification_set_hint(notification, "desktop-entry", g_variant_new_string(TAV_APP_ID));
    // "default" is the click on the bubble; libnotify insists on a label, which servers show at most as a button.
    const std::string label = localized("Show");
    // The action holds a raw pointer to this object, so each path that drops a notification clears
    // its actions first.
    notify_notification_add_action(notification, "default", label.c_str(), &LibnotifyNotifier::onAction, this, nullptr);

    GError* error = nullptr;
    if (!notify_notification_show(notification, &error)) {
        log::warning(std::string("Desktop notification not shown: ") + error->message);
        g_error_free(error);
        notify_notification_clear_actions(notification);
        g_object_unref(notification);
        return {};
    }

    // Identifiers made from a clock can repeat within one tick.
    std::string key = note.identifier;
    // With "a" still delivered and counter_ at 4, the next "a" is filed as "a#5". The loop goes on
    // if that key is taken too.
    while (delivered_.count(key))
        key = note.identifier + "#" + std::to_string(++counter_);
    // The map entry takes over the reference from notify_notification_new; forget gives it back.
    Delivered entry{.notification = notification, .userInfo = note.userInfo};
    entry.closedHandler = g_signal_connect(notification, "closed", G_CALLBACK(&LibnotifyNotifier::onClosed), this);
    delivered_.emplace(key, std::move(entry));
    return key;
}

void LibnotifyNotifier::remove(const std::string& key) { forget(key, true); }

// An unknown key does nothing, so removing twice is harmless. closeOnServer also takes the bubble
// off the screen, unless the server is known to be absent.
void LibnotifyNotifier::forget(const std::string& key, bool closeOnServer) {
    const auto found = delivered_.find(key);
    if (found == delivered_.end()) return;
    NotifyNotification* notification = found->second.notification;
    // Disconnected before the close below, so that closing cannot bring onClosed back for the same
    // entry.
    g_signal_handler_disconnect(notification, found->second.closedHandler);
    // key may refer into this very entry, as it does from forgetAll, so it must not be read after
    // the erase.
    delivered_.erase(found);
    if (closeOnServer && server_ != Server::absent) notify_notification_close(notification, nullptr);
    notify_notification_clear_actions(notification);
    g_object_unref(notification);
}

void LibnotifyNotifier::forgetAll() {
    while (!delivered_.empty())
        forget(delivered_.begin()->first, false);
}

// Pointers identify entries because the map holds a reference to each notification, so no address
// is reused while its entry exists.
std::string LibnotifyNotifier::keyOf(NotifyNotification* notification) const {
    const auto found = std::find_if(delivered_.begin(), delivered_.end(),
                                    [&](const auto& entry) { return entry.second.notification == notification; });
    return found == delivered_.end() ? std::string() : found->first;
}

void LibnotifyNotifier::onAction(NotifyNotification* notification, char*, gpointer self) {
    auto* notifier = static_cast<LibnotifyNotifier*>(self);
    const std::string key = notifier->keyOf(notification);
    if (key.empty()) return;
    // The handler usually removes the notification; keep it alive until libnotify's dispatch returns.
    g_object_ref(notification);
    if (notifier->handler_) {
        // Copied, because the handler may remove the entry while it still reads the data.
        const auto userInfo = notifier->delivered_.at(key).userInfo;
        notifier->handler_(key, userInfo);
    } else {
        // With no handler set, a click just closes the notification.
        notifier->forget(key, true);
    }
    g_object_unref(notification);
}

void LibnotifyNotifier::onClosed(NotifyNotification* notification, gpointer self) {
    auto* notifier = static_cast<LibnotifyNotifier*>(self);
    const std::string key = notifier->keyOf(notification);
    // The bubble is already gone, so only our side is dropped. No key means the entry was
    // forgotten earlier.
    if (!key.empty()) notifier->forget(key, false);
}

} // namespace tav
