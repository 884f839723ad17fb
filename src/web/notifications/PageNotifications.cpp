#include "web/notifications/PageNotifications.hpp"

#include "platform/GOwned.hpp"
#include "web/engine/PageScriptRunner.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/notifications/WebNotifier.hpp"

#include <webkit2/webkit2.h>

namespace tav {

PageNotifications::PageNotifications(WebKitWebView* view, PageScriptRunner& scripts, const WebPadEnvironment& env,
                                     const std::string& padID, std::int64_t viewHash, const PageNotifications* opener)
    : scripts_(scripts), view_(view), env_(env), padID_(padID), own_(!opener),
      notifier_(opener ? opener->notifier_ : std::make_shared<std::unique_ptr<WebNotifier>>()) {
    if (own_) *notifier_ = std::make_unique<WebNotifier>(env.records, env.notifications, padID, viewHash);
    g_signal_connect(view_, "show-notification", G_CALLBACK(show), this);
    env.workerNotes.add(*this);
    listed_ = true;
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
    scripts_.evaluate("window.Notification.requestPermission()");
}

void PageNotifications::clicked(std::uint64_t id, bool isShim) {
    if (isShim) return scripts_.evaluate("window.__handleNotficationShim(" + std::to_string(id) + ")");
    if (own_ && *notifier_) WebNotifier::click(id);
}

void PageNotifications::stop() {
    g_signal_handlers_disconnect_by_data(view_, this);
    if (listed_) env_.workerNotes.remove(*this);
    listed_ = false;
    if (own_) notifier_->reset();
}

void PageNotifications::findWorkerNote(const EngineDesktopNote& note,
                                       std::function<void(std::optional<std::string> tag)> listed) {
    // A text cut on its way here is matched by its beginning.
    static const std::string script = R"JS(
const workers = navigator.serviceWorker;
if (!workers) return null;
const matches = (text, head, whole) => whole ? text === head : text.startsWith(head);
for (const registration of await workers.getRegistrations())
    for (const note of await registration.getNotifications())
        if (matches(note.title, title, titleWhole) && matches(note.body, body, bodyWhole)) return note.tag;
return null;)JS";
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "title", "s", note.title.c_str());
    g_variant_dict_insert(&arguments, "titleWhole", "u", guint32(note.titleWhole));
    g_variant_dict_insert(&arguments, "body", "s", note.body.c_str());
    g_variant_dict_insert(&arguments, "bodyWhole", "u", guint32(note.bodyWhole));
    scripts_.call(script, g_variant_dict_end(&arguments), kMessageWorld, [listed = std::move(listed)](JSCValue* value) {
        if (value && jsc_value_is_string(value)) {
            const GChars tag(jsc_value_to_string(value));
            listed(std::string(tag ? tag.get() : ""));
        } else {
            listed(std::nullopt);
        }
    });
}

void PageNotifications::takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                                       EngineNotificationBus::Answer answer) {
    const auto& notifier = *notifier_;
    if (!notifier) return;
    EngineNotification read;
    read.id = id;
    read.title = note.title;
    read.body = note.body;
    read.tag = tag;
    notifier->showWorkerNotification(view_, std::move(read), WorkerNoteReply{note.replaces, std::move(answer)});
}

} // namespace tav
