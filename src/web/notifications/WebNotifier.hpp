#pragma once
// Takes the notifications of one top-level pad's pages from the engine and hands each, as a note, to the
// program's intake. Clicks go back to the page through the engine notification kept per id.
#include "web/engine/WebNotificationHost.hpp"
#include "web/engine/WebPadServices.hpp"

#include <cstdint>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNotification WebKitNotification;

namespace tav {

// What the engine tells of one notification. The engine gives no icon, language or direction.
struct EngineNotification {
    std::uint64_t id = 0;
    std::string title;
    std::string body;
    std::string tag;
    std::string origin;
};

class WebNotifier {
  public:
    // The engine's notifications carry no kind of their own; every one gets this type.
    static constexpr std::int64_t kEngineNotificationType = 0;

    // hash: the identity number of the view the notifier serves.
    WebNotifier(WebRecords& records, WebNotificationHost& host, std::string padID, std::int64_t hash);
    ~WebNotifier();
    WebNotifier(const WebNotifier&) = delete;
    WebNotifier& operator=(const WebNotifier&) = delete;

    void showNotification(const EngineNotification& notification);
    // A note the page's service worker showed by itself, which the page in `view` lists; the engine keeps it.
    void showWorkerNotification(WebKitWebView* view, EngineNotification notification, WorkerNoteReply reply);

    // Engine side: reads the notification, keeps it for clicks and shows it. The engine is always told
    // it was handled, so it never pops its own.
    void engineShow(WebKitWebView* view, WebKitNotification* notification);
    // Clicks a kept engine notification of any view; false when none has that id (closed, or never shown).
    static bool click(std::uint64_t id);

    // The pad whose notes these are.
    const std::string& padID() const { return padID_; }

  private:
    // Nothing once the pad is gone.
    std::optional<NotificationInfo> noteFor(const EngineNotification& notification) const;

    WebRecords& records_;
    WebNotificationHost& host_;
    std::string padID_;
    std::int64_t hash_;
};

} // namespace tav
