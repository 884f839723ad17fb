#include "app/NotificationIntake.hpp"

#include "app/LivePads.hpp"
#include "app/Slides.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "ui/notifications/NotificationsList.hpp"

#include <charconv>
#include <chrono>
#include <optional>

namespace tav {

namespace {

// The whole text must be decimal digits naming a value that fits: no sign, no spaces, no trailing garbage.
std::optional<std::uint64_t> parseNoteID(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Seconds since 1970 as a plain real number ("1765700000.123456"), never in exponent form.
std::string secondsSince1970Text() {
    const double seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(seconds);
}

std::string valueOr(const std::map<std::string, std::string>& entries, const std::string& key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}

} // namespace

NotificationIntake::NotificationIntake(Parts parts) : parts_(std::move(parts)) {
    parts_.notifier.setActivationHandler(
        [this, alive = alive_.watch()](const std::string& key, const std::map<std::string, std::string>& info) {
            if (!alive.ended()) didActivateNotification(key, info);
        });
}

NotificationIntake::~NotificationIntake() { parts_.notifier.setActivationHandler(nullptr); }

void NotificationIntake::receiveWebNotification(const NotificationInfo& note) {
    if (started) takeWebNotification(note);
}

void NotificationIntake::receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply reply) {
    if (started) take(note, &reply);
    if (reply.answer) reply.answer(0);
}

void NotificationIntake::takeWebNotification(const NotificationInfo& note) { take(note, nullptr); }

void NotificationIntake::take(const NotificationInfo& note, WorkerNoteReply* reply) {
    if (!parts_.notes.add(note)) return;
    const auto main = parts_.store.mainPad(note.workspaceID);
    if (!main) return;
    if (parts_.notesList.currPadID() == main->padID) return;
    const auto prefs = parts_.store.workspacePrefs(note.workspaceID);
    if (!prefs || prefs->badgeOnly) return;
    deliver(note.workspaceID, note.id, reply);
}

void NotificationIntake::deliverUserNotification(const std::string& workspaceID, std::uint64_t id) {
    deliver(workspaceID, id, nullptr);
}

void NotificationIntake::deliver(const std::string& workspaceID, std::uint64_t id, WorkerNoteReply* reply) {
    const auto note = parts_.notes.note(workspaceID, id, false);
    if (!note) return;
    DesktopNotification notification;
    notification.identifier = note->workspaceID + "_" + secondsSince1970Text();
    notification.title = note->title;
    notification.body = note->body;
    // A page that posts in bursts shows one bubble per workspace, its latest; the badge still counts each.
    notification.group = note->workspaceID;
    notification.image = parts_.imageFor(note->workspaceID);
    // All that leads a click back to its page.
    notification.userInfo = {
        {"workspaceID", note->workspaceID},
        {"id", std::to_string(note->id)},
        {"isShim", note->shim ? "true" : "false"},
        {"origin", note->origin},
        {"type", std::to_string(note->type)},
        {"tabHash", std::to_string(note->hash)},
        {"tag", note->tag},
    };
    if (reply) {
        // Each stands alone, so the engine can tell which of the worker's notes the desktop's click is for.
        notification.group.clear();
    }
    // A note the engine dropped and a page listed has no engine waiting for it.
    if (reply && reply->answer) {
        notification.forEngine = true;
        notification.replaces = reply->replaces;
        notification.shown = reply->answer;
        notification.notShown = [answer = reply->answer](const std::string&) { answer(0); };
        // Answered by the post from here on.
        reply->answer = nullptr;
    }
    parts_.notifier.deliver(notification);
}

void NotificationIntake::didActivateNotification(const std::string& key,
                                                 const std::map<std::string, std::string>& userInfo) {
    followNotificationClick(userInfo);
    // Whatever the click led to, the clicked notification goes.
    parts_.notifier.remove(key);
}

void NotificationIntake::followNotificationClick(const std::map<std::string, std::string>& userInfo) {
    const auto workspace = userInfo.find("workspaceID");
    if (workspace == userInfo.end()) return;
    const std::string workspaceID = workspace->second;
    const auto main = parts_.store.mainPad(workspaceID);
    if (!main) return;

    // The bubble belongs to another client, so the click on it already counted as an outside click.
    parts_.slides.monitor().cancelLoseFocusAction();
    parts_.slides.monitor().start();

    const auto id = parseNoteID(valueOr(userInfo, "id"));
    if (!id) return;
    const bool isShim = valueOr(userInfo, "isShim") == "true";

    const auto controller = parts_.live.pad(main->padID);
    if (parts_.notes.note(workspaceID, *id, false) && controller && !controller->closed()) {
        // A worker's own note is clicked nowhere here, on purpose: the engine carries that click to the worker.
        controller->notificationClicked(*id, isShim);
        parts_.notes.remove(workspaceID, *id);
    }
    parts_.slides.showWorkspace(workspaceID);
}

} // namespace tav
