#include "web/notifications/PageNotifications.hpp"

#include "web/engine/PadEngineView.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/notifications/WebNotifier.hpp"

#include <webkit2/webkit2.h>

namespace tav {

PageNotifications::PageNotifications(PadEngineView& engine, const WebPadEnvironment& env, const std::string& padID,
                                     std::int64_t viewHash, const PageNotifications* opener)
    : engine_(engine), view_(engine.view()), env_(env), padID_(padID), own_(!opener),
      notifier_(opener ? opener->notifier_ : std::make_shared<std::unique_ptr<WebNotifier>>()) {
    if (own_) *notifier_ = std::make_unique<WebNotifier>(env.records, env.notifications, padID, viewHash);
    g_signal_connect(view_, "show-notification", G_CALLBACK(show), this);
}

PageNotifications::~PageNotifications() { stop(); }

int PageNotifications::show(WebKitWebView* view, void* notification, PageNotifications* self) {
    if (const auto& notifier = *self->notifier_)
        notifier->engineShow(view, static_cast<WebKitNotification*>(notification));
    // Always handled, or the engine would post its own desktop notification.
    return TRUE;
}

void PageNotifications::requestPermission() {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    const auto prefs = env_.records.workspacePrefs(info->workspaceID);
    if (!prefs || prefs->badgeOnly) return;
    engine_.evaluate("window.Notification.requestPermission()");
}

void PageNotifications::clicked(std::uint64_t id, bool isShim) {
    if (isShim) return engine_.evaluate("window.__handleNotficationShim(" + std::to_string(id) + ")");
    if (own_ && *notifier_) WebNotifier::click(id);
}

void PageNotifications::stop() {
    g_signal_handlers_disconnect_by_data(view_, this);
    if (own_) notifier_->reset();
}

} // namespace tav
