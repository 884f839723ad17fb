#include "web/notifications/PageNotifications.hpp"

#include "web/notifications/WebNotifier.hpp"

#include <webkit2/webkit2.h>

namespace tav {

PageNotifications::PageNotifications(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                                     std::int64_t viewHash)
    : view_(view), own_(true), notifier_(std::make_shared<std::unique_ptr<WebNotifier>>()) {
    *notifier_ = std::make_unique<WebNotifier>(env.records, env.notifications, padID, viewHash);
    g_signal_connect(view_, "show-notification", G_CALLBACK(show), this);
}

PageNotifications::PageNotifications(WebKitWebView* view, const PageNotifications& opener)
    : view_(view), own_(false), notifier_(opener.notifier_) {
    g_signal_connect(view_, "show-notification", G_CALLBACK(show), this);
}

PageNotifications::~PageNotifications() { stop(); }

int PageNotifications::show(WebKitWebView* view, void* notification, PageNotifications* self) {
    if (const auto& notifier = *self->notifier_)
        notifier->engineShow(view, static_cast<WebKitNotification*>(notification));
    // Always handled, or the engine would post its own desktop notification.
    return TRUE;
}

void PageNotifications::clicked(std::uint64_t id) {
    if (own_ && *notifier_) WebNotifier::click(id);
}

void PageNotifications::stop() {
    g_signal_handlers_disconnect_by_data(view_, this);
    if (own_) notifier_->reset();
}

} // namespace tav
