/*
 * Ties one web view's notification traffic to its pad. Signals from the view carry engine
 * notifications to the notifier and finished loads to the shared worker-note list, in which this
 * object stays registered from construction until it is stopped. Questions about a service
 * worker's notes run as scripts in a separate world and answer later through callbacks, with the
 * reply checked for shape before it is used. Once stopped, the object has no notifier, and the
 * methods that need one do nothing or return nothing.
 */
#include "web/notifications/PageNotifications.hpp"

#include "platform/GOwned.hpp"
#include "state/NotificationInfo.hpp"
#include "web/engine/PageScriptFiles.hpp"
#include "web/engine/PageScriptRunner.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/notifications/WebNotifier.hpp"

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

namespace tav {

// The pad ID and the environment are kept as references, so both must outlive this object. The
// view is a plain pointer that takes no reference, and it must still exist when stop() disconnects
// from it.
PageNotifications::PageNotifications(WebKitWebView* view, PageScriptRunner& scripts, const WebPadEnvironment& env,
                                     const std::string& padID, std::int64_t viewHash)
    : scripts_(scripts),
      view_(view),
      env_(env),
      padID_(padID),
      notifier_(std::make_unique<WebNotifier>(env.records, env.notifications, padID, viewHash)) {
    g_signal_connect(view_, "show-notification", G_CALLBACK(show), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(loadChanged), this);
    env.workerNotes.add(*this);
    listed_ = true;
}

PageNotifications::~PageNotifications() { stop(); }

int PageNotifications::show(WebKitWebView* view, void* notification, PageNotifications* self) {
    if (self->notifier_) self->notifier_->engineShow(view, static_cast<WebKitNotification*>(notification));
    // Always handled, or the engine would post its own desktop notification.
    return TRUE;
}

// Earlier load stages are ignored; the worker-note list hears of a page only when its load has
// finished.
void PageNotifications::loadChanged(WebKitWebView*, int event, PageNotifications* self) {
    if (event == WEBKIT_LOAD_FINISHED) self->env_.workerNotes.pageLoaded(*self);
}

void PageNotifications::requestPermission() {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    const auto prefs = env_.records.workspacePrefs(info->workspaceID);
    if (!prefs || prefs->badgeOnly) return;
    scripts_.evaluate("window.Notification.requestPermission()");
}

// Shim ids and engine ids come from different sources, so isShim decides which side the number
// belongs to. The engine lookup is static and spans the kept notifications of all views; the
// notifier check merely keeps a stopped page from clicking.
void PageNotifications::clicked(std::uint64_t id, bool isShim) {
    if (isShim) return scripts_.evaluate("window.__handleNotficationShim(" + std::to_string(id) + ")");
    if (notifier_) WebNotifier::click(id);
}

// Runs from the destructor and may also run earlier. A second call finds no handlers, an unset
// listed_ and an empty notifier, so it changes nothing. The signal handlers hold a raw pointer to
// this object and have to be disconnected before it goes.
void PageNotifications::stop() {
    g_signal_handlers_disconnect_by_data(view_, this);
    if (listed_) env_.workerNotes.remove(*this);
    listed_ = false;
    notifier_.reset();
}

void PageNotifications::findWorkerNotes(const std::vector<EngineDesktopNote>& notes,
                                        std::function<void(WorkerNoteListing listing)> listed) {
    // One listing answers every note asked about. A text cut on its way here is matched by its beginning.
    static const std::string script =
        pageScriptFile("find-worker-notes.js", {{"TAV_WORKER_POSTED_AT", kWorkerPostedAt}});
    // Each note becomes a row of title, body and two flags telling whether each text is whole, for
    // example ["Hi", "See y", true, false] for a body that was cut. The order of the rows matters,
    // since the answer refers to notes by position.
    auto asked = nlohmann::json::array();
    for (const auto& note : notes)
        asked.push_back({note.title, note.body, note.titleWhole, note.bodyWhole});
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // Page texts may hold broken UTF-8, which the JSON text replaces rather than refuses.
    const std::string text = asked.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    g_variant_dict_insert(&arguments, "notes", "s", text.c_str());
    // The answer comes after this call may have returned, so the callback takes the count by value
    // and does not touch the caller's notes.
    const std::size_t count = notes.size();
    scripts_.call(script, g_variant_dict_end(&arguments), kMessageWorld,
                  [listed = std::move(listed), count](JSCValue* value) {
                      // Both lists start with one empty slot per note, so a failed script, a
                      // non-string result or unreadable JSON still reports a listing of the right
                      // length with nothing found.
                      WorkerNoteListing listing;
                      listing.tags.assign(count, std::nullopt);
                      listing.posted.assign(count, std::nullopt);
                      if (value && jsc_value_is_string(value)) {
                          const GChars text(jsc_value_to_string(value));
                          const auto answer = nlohmann::json::parse(text ? text.get() : "", nullptr, false);
                          // Tags and times are checked separately, so one malformed list does not
                          // discard the other. A list of another length is ignored whole, because
                          // its positions could not be matched to notes. For two notes, {"tags":
                          // ["a", null], "posted": [null, 5]} gives the first a tag and the second
                          // a time. The contains test has to come first: indexing a constant JSON
                          // object by an absent key is undefined.
                          if (answer.is_object() && answer.contains("tags") && answer["tags"].is_array() &&
                              answer["tags"].size() == count) {
                              for (std::size_t i = 0; i < count; ++i)
                                  if (answer["tags"][i].is_string()) listing.tags[i] = answer["tags"][i];
                          }
                          if (answer.is_object() && answer.contains("posted") && answer["posted"].is_array() &&
                              answer["posted"].size() == count) {
                              for (std::size_t i = 0; i < count; ++i)
                                  if (answer["posted"][i].is_number())
                                      listing.posted[i] = answer["posted"][i].get<double>();
                          }
                      }
                      listed(std::move(listing));
                  });
}

// Nothing means this page cannot own a note: it has stopped or its pad is gone. A workspace
// without preferences is still a candidate, but one that does not show notes.
std::optional<WorkerNoteOwners::Candidate> PageNotifications::noteWorkspace() const {
    if (!notifier_) return std::nullopt;
    const auto info = env_.records.padInfo(padID_);
    if (!info) return std::nullopt;
    const auto prefs = env_.records.workspacePrefs(info->workspaceID);
    return WorkerNoteOwners::Candidate{.workspaceID = info->workspaceID, .showsNotes = prefs && !prefs->badgeOnly};
}

// The id comes from the caller and becomes the note's id. The origin is left empty here because
// the notifier fills it from the address the view shows.
void PageNotifications::takeWorkerNote(const EngineDesktopNote& note, const std::string& tag, std::uint64_t id,
                                       EngineNotificationBus::Answer answer) {
    if (!notifier_) return;
    EngineNotification read;
    read.id = id;
    read.title = note.title;
    read.body = note.body;
    read.tag = tag;
    notifier_->showWorkerNotification(view_, std::move(read), WorkerNoteReply{note.replaces, std::move(answer)});
}

void PageNotifications::listWorkerNotes(std::function<void(std::optional<std::vector<ListedWorkerNote>>)> listed) {
    // Cut where a note is cut, never inside a character: a page's texts can run to megabytes.
    static const std::string script = pageScriptFile("list-worker-notes.js");
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // The "i" format reads a 32-bit integer from the variable arguments, hence the explicit casts.
    g_variant_dict_insert(&arguments, "titleBound", "i", gint32(NotificationInfo::kMaxTitleCharacters));
    g_variant_dict_insert(&arguments, "bodyBound", "i", gint32(NotificationInfo::kMaxBodyCharacters));
    scripts_.call(script, g_variant_dict_end(&arguments), kMessageWorld, [listed = std::move(listed)](JSCValue* value) {
        // Nothing means the page gave no usable answer, which differs from an empty list, where it
        // answered that there are no notes.
        if (!value || !jsc_value_is_string(value)) return listed(std::nullopt);
        const GChars text(jsc_value_to_string(value));
        const auto answer = nlohmann::json::parse(text ? text.get() : "", nullptr, false);
        if (!answer.is_array()) return listed(std::nullopt);
        std::vector<ListedWorkerNote> notes;
        for (const auto& entry : answer) {
            // A row is title, body, tag, title whole, body whole, so the flags sit one place later
            // than in the rows findWorkerNotes sends. A row of another shape is skipped and the
            // rest are still used.
            if (!entry.is_array() || entry.size() != 5 || !entry[0].is_string() || !entry[1].is_string() ||
                !entry[2].is_string() || !entry[3].is_boolean() || !entry[4].is_boolean())
                continue;
            notes.push_back(
                {EngineDesktopNote{.title = entry[0], .titleWhole = entry[3], .body = entry[1], .bodyWhole = entry[4]},
                 entry[2]});
        }
        listed(std::move(notes));
    });
}

void PageNotifications::awaitWorkerPost(std::function<void(bool posted)> posted) {
    static const std::string script =
        pageScriptFile("await-worker-post.js", {{"TAV_WORKER_POST_EVENT", kWorkerPostEvent}});
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // A call that ends without a value reports false, the same as a script that saw no post.
    scripts_.call(script, g_variant_dict_end(&arguments), kMessageWorld,
                  [posted = std::move(posted)](JSCValue* value) { posted(value && jsc_value_to_boolean(value)); });
}

} // namespace tav
