/*
 * Passes a pad's engine notifications to the notification host and keeps the engine objects so
 * that a later click can be sent back to the page. The kept objects sit in one map shared by all
 * notifiers, keyed by the engine's id, with each entry recording its owner. An entry leaves the
 * map when the engine closes the notification, when the same id is kept again, or when its
 * notifier is destroyed.
 */
#include "web/WebNotifier.hpp"

#include "web/SecurityOrigin.hpp"

#include <webkit2/webkit2.h>

#include <map>

namespace tav {

namespace {

struct KeptNotification {
    WebKitNotification* notification;
    gulong closedHandler;
    const WebNotifier* owner;
};

// Engine notifications by id, for clicks. Each entry holds a reference until the engine closes it or its
// notifier goes.
std::map<std::uint64_t, KeptNotification>& kept() {
    static std::map<std::uint64_t, KeptNotification> map;
    return map;
}

// Disconnects before dropping the reference, since the handler id is only valid on a living
// object.
void release(const KeptNotification& entry) {
    g_signal_handler_disconnect(entry.notification, entry.closedHandler);
    g_object_unref(entry.notification);
}

void forget(std::uint64_t id) {
    auto& map = kept();
    auto it = map.find(id);
    if (it == map.end()) return;
    // Copied out because erasing destroys the map's entry, and erased first so the map never holds
    // a notification already released.
    const KeptNotification entry = it->second;
    map.erase(it);
    release(entry);
}

void closed(WebKitNotification* notification, gpointer) { forget(webkit_notification_get_id(notification)); }

void keep(WebKitNotification* notification, const WebNotifier* owner) {
    const std::uint64_t id = webkit_notification_get_id(notification);
    // Without this, a repeated id would overwrite the entry and leak its reference and its
    // handler.
    forget(id);
    g_object_ref(notification);
    const gulong handler = g_signal_connect(notification, "closed", G_CALLBACK(closed), nullptr);
    kept()[id] = KeptNotification{notification, handler, owner};
}

// WebKit may return null for a missing field, and a std::string cannot be built from null.
std::string text(const gchar* value) { return value ? value : ""; }

} // namespace

WebNotifier::WebNotifier(WebRecords& records, WebNotificationHost& host, std::string padID, std::int64_t hash)
    : records_(records), host_(host), padID_(std::move(padID)), hash_(hash) {}

// Removes only this notifier's entries, as other pads share the map. Erasing returns the next
// position, so the loop advances itself only when it keeps an entry.
WebNotifier::~WebNotifier() {
    auto& map = kept();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.owner == this) {
            const KeptNotification entry = it->second;
            it = map.erase(it);
            release(entry);
        } else {
            ++it;
        }
    }
}

void WebNotifier::showNotification(const EngineNotification& notification) {
    const auto info = records_.padInfo(padID_);
    // A pad whose record is gone has no workspace to file the note under, so the note is dropped.
    if (!info) return;

    NotificationInfo note;
    note.workspaceID = info->workspaceID;
    // A notification without a title is shown under the pad's title.
    note.title = notification.title.empty() ? info->padTitle : notification.title;
    note.tag = notification.tag;
    note.body = notification.body;
    note.origin = notification.origin;
    note.id = notification.id;
    note.type = kEngineNotificationType;
    note.hash = hash_;
    note.time = std::chrono::system_clock::now();
    note.read = false;
    note.shim = false;
    host_.receiveWebNotification(note);
}

void WebNotifier::engineShow(WebKitWebView* view, WebKitNotification* notification) {
    // Kept before the host hears of it, so a click by id can already be answered while the note is
    // being received.
    keep(notification, this);
    EngineNotification read;
    read.id = webkit_notification_get_id(notification);
    read.title = text(webkit_notification_get_title(notification));
    read.body = text(webkit_notification_get_body(notification));
    read.tag = text(webkit_notification_get_tag(notification));
    // The origin of the page the view shows now.
    read.origin = securityOriginText(text(webkit_web_view_get_uri(view))).value_or("");
    showNotification(read);
}

// Returns false for an id no longer kept, for example once the engine has closed it. The iterator
// is not used after the click, which may run handlers that change the map.
bool WebNotifier::click(std::uint64_t id) {
    auto it = kept().find(id);
    if (it == kept().end()) return false;
    webkit_notification_clicked(it->second.notification);
    return true;
}

} // namespace tav
