#include "web/notifications/WebNotifier.hpp"

#include "platform/GOwned.hpp"

#include "platform/TextBound.hpp"
#include "state/NotificationStore.hpp"
#include "web/engine/SecurityOrigin.hpp"

#include <webkit2/webkit2.h>

#include <cstring>
#include <iterator>
#include <map>

namespace tav {

namespace {

struct KeptNotification {
    GRef<WebKitNotification> notification;
    gulong closedHandler;
    const WebNotifier* owner;
    std::string workspaceID;
    // Arrival order, oldest lowest.
    std::uint64_t order;
    // The page's texts the engine holds for it.
    std::size_t textBytes;
};

// A workspace keeps no more engine notifications than it keeps notes; the engine holds each one's texts
// until it is closed, so their size is bounded as well.
constexpr std::size_t kMaxKeptTextBytes = 16 * 1024 * 1024;

// What one workspace keeps, so that a flood of notes never walks every kept notification for each one.
struct WorkspaceKept {
    // Ids by arrival, oldest first.
    std::map<std::uint64_t, std::uint64_t> byOrder;
    std::size_t textBytes = 0;
};

// Engine notifications by id, for clicks. Each entry holds a reference until the engine closes it, its
// notifier goes, or newer ones of its workspace push it out.
struct Kept {
    std::map<std::uint64_t, KeptNotification> byID;
    std::map<std::string, WorkspaceKept> workspaces;

    // The entry's reference goes with it.
    KeptNotification take(std::map<std::uint64_t, KeptNotification>::iterator it) {
        KeptNotification entry = std::move(it->second);
        byID.erase(it);
        const auto workspace = workspaces.find(entry.workspaceID);
        if (workspace != workspaces.end()) {
            workspace->second.byOrder.erase(entry.order);
            workspace->second.textBytes -= entry.textBytes;
            if (workspace->second.byOrder.empty()) workspaces.erase(workspace);
        }
        g_signal_handler_disconnect(entry.notification.get(), entry.closedHandler);
        return entry;
    }
};

Kept& kept() {
    static Kept all;
    return all;
}

void forget(std::uint64_t id) {
    auto& all = kept();
    if (const auto it = all.byID.find(id); it != all.byID.end()) all.take(it);
}

void closed(WebKitNotification* notification, gpointer) { forget(webkit_notification_get_id(notification)); }

std::size_t length(const gchar* text) { return text ? std::strlen(text) : 0; }

// Closes the oldest of the workspace's notifications past the bounds: the page is told, the engine lets go
// of the texts, and a click on one could no longer find its note anyway.
void trim(const std::string& workspaceID) {
    auto& all = kept();
    for (;;) {
        const auto workspace = all.workspaces.find(workspaceID);
        if (workspace == all.workspaces.end()) return;
        const auto& mine = workspace->second;
        const std::size_t count = mine.byOrder.size();
        if (count <= 1 || (count <= NotificationStore::kMaxNotesPerWorkspace && mine.textBytes <= kMaxKeptTextBytes))
            return;
        const KeptNotification entry = all.take(all.byID.find(mine.byOrder.begin()->second));
        webkit_notification_close(entry.notification.get());
    }
}

void keep(WebKitNotification* notification, const WebNotifier* owner, const std::string& workspaceID) {
    static std::uint64_t arrivals = 0;
    const std::uint64_t id = webkit_notification_get_id(notification);
    forget(id);
    const gulong handler = g_signal_connect(notification, "closed", G_CALLBACK(closed), nullptr);
    const std::size_t bytes = length(webkit_notification_get_title(notification)) +
                              length(webkit_notification_get_body(notification)) +
                              length(webkit_notification_get_tag(notification));
    auto& all = kept();
    const std::uint64_t order = ++arrivals;
    all.byID[id] =
        KeptNotification{GRef<WebKitNotification>::retain(notification), handler, owner, workspaceID, order, bytes};
    auto& mine = all.workspaces[workspaceID];
    mine.byOrder[order] = id;
    mine.textBytes += bytes;
    trim(workspaceID);
}

std::string text(const gchar* value) { return value ? value : ""; }

std::string cutText(const gchar* value, std::size_t maxCharacters) {
    return value ? text_bound::cut(value, maxCharacters) : "";
}

} // namespace

WebNotifier::WebNotifier(WebRecords& records, WebNotificationHost& host, std::string padID, std::int64_t hash)
    : records_(records),
      host_(host),
      padID_(std::move(padID)),
      hash_(hash) {}

WebNotifier::~WebNotifier() {
    auto& all = kept();
    for (auto it = all.byID.begin(); it != all.byID.end();) {
        const auto next = std::next(it);
        if (it->second.owner == this) all.take(it);
        it = next;
    }
}

void WebNotifier::showNotification(const EngineNotification& notification) {
    if (const auto note = noteFor(notification)) host_.receiveWebNotification(*note);
}

void WebNotifier::showWorkerNotification(WebKitWebView* view, EngineNotification notification, WorkerNoteReply reply) {
    notification.origin = securityOriginText(text(webkit_web_view_get_uri(view))).value_or("");
    // Without its pad the note is dropped, as the page's are; the engine hears nothing was shown.
    if (const auto note = noteFor(notification)) host_.receiveWorkerNotification(*note, std::move(reply));
}

std::optional<NotificationInfo> WebNotifier::noteFor(const EngineNotification& notification) const {
    const auto info = records_.padInfo(padID_);
    if (!info) return std::nullopt;

    NotificationInfo note;
    note.workspaceID = info->workspaceID;
    note.title = text_bound::cut(notification.title.empty() ? info->padTitle : notification.title,
                                 NotificationInfo::kMaxTitleCharacters);
    note.tag = text_bound::cut(notification.tag, NotificationInfo::kMaxTitleCharacters);
    note.body = text_bound::cut(notification.body, NotificationInfo::kMaxBodyCharacters);
    note.origin = notification.origin;
    note.id = notification.id;
    note.type = kEngineNotificationType;
    note.hash = hash_;
    note.time = std::chrono::system_clock::now();
    note.read = false;
    note.shim = false;
    return note;
}

void WebNotifier::engineShow(WebKitWebView* view, WebKitNotification* notification) {
    const auto info = records_.padInfo(padID_);
    keep(notification, this, info ? info->workspaceID : std::string());
    EngineNotification read;
    read.id = webkit_notification_get_id(notification);
    // Cut while read, so a page's multi-megabyte texts are never copied.
    read.title = cutText(webkit_notification_get_title(notification), NotificationInfo::kMaxTitleCharacters);
    read.body = cutText(webkit_notification_get_body(notification), NotificationInfo::kMaxBodyCharacters);
    read.tag = cutText(webkit_notification_get_tag(notification), NotificationInfo::kMaxTitleCharacters);
    // The origin of the page the view shows now.
    read.origin = securityOriginText(text(webkit_web_view_get_uri(view))).value_or("");
    showNotification(read);
}

bool WebNotifier::click(std::uint64_t id) {
    auto& all = kept();
    const auto it = all.byID.find(id);
    if (it == all.byID.end()) return false;
    webkit_notification_clicked(it->second.notification.get());
    return true;
}

} // namespace tav
