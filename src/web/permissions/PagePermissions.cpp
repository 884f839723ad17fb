/*
 * Answers a page's permission request from the stored preferences or by asking the user. decide
 * looks up the pad's workspace and its stored answer, and calls back at once where that is enough.
 * Otherwise it posts to the scheduler, and prompt then checks that asking still makes sense and
 * passes the reply on. Since time passes between these steps, the view's watch is tested again
 * before a late answer is delivered.
 */
#include "web/permissions/PagePermissions.hpp"

namespace tav {

// The posted tasks capture this, so the object and the services it refers to must outlive them.
PagePermissions::PagePermissions(WebRecords& records, PagePermissionHost& host, WorkspaceSlides& slides,
                                 PermissionPrompt& prompt, OutsideClickPause& pause, Scheduler& scheduler)
    : records_(records),
      host_(host),
      slides_(slides),
      prompt_(prompt),
      pause_(pause),
      scheduler_(scheduler) {}

// The origin's own entry wins over the workspace-wide value. With locationEnabled false and one
// origin stored as true, that origin gets true and another gets false; with locationEnabled true,
// the other gets no answer and is prompted for.
std::optional<bool> PagePermissions::storedAnswer(const WebWorkspacePrefs& prefs, Kind kind,
                                                  const std::string& origin) {
    const bool location = kind == Kind::location;
    const auto& byOrigin = location ? prefs.locationOrigins : prefs.mediaOrigins;
    if (const auto found = byOrigin.find(origin); found != byOrigin.end()) return found->second;
    // A grant from before named no origin and is asked again; a block keeps refusing.
    const auto& before = location ? prefs.locationEnabled : prefs.mediaEnabled;
    if (before == false) return false;
    return std::nullopt;
}

void PagePermissions::decide(Kind kind, const std::string& padID, const std::string& origin, Answer answer,
                             LifeToken::Watch alive) {
    const auto info = records_.padInfo(padID);
    const auto prefs = info ? records_.workspacePrefs(info->workspaceID) : std::nullopt;
    // Without a pad record, workspace preferences or an origin there is nothing to look up or
    // store an answer under, so the request is refused without a prompt.
    if (!prefs || origin.empty()) {
        answer(false);
        return;
    }
    switch (kind) {
    case Kind::screenOrDevices:
        // Shares the camera's stored answers; an origin with none is refused here.
        answer(storedAnswer(*prefs, Kind::media, origin).value_or(false));
        return;
    case Kind::location:
        if (const auto stored = storedAnswer(*prefs, kind, origin)) {
            answer(*stored);
            return;
        }
        // padID and origin are references that may be gone when the task runs, so it takes copies.
        // It is mutable because answer and alive are moved on out of it.
        scheduler_.post(
            [this, padID, origin, info = *info, answer = std::move(answer), alive = std::move(alive)]() mutable {
                prompt(Kind::location, padID, origin, info, std::move(answer), std::move(alive));
            });
        return;
    case Kind::media:
        // Read again from the main loop: an answer stored meanwhile decides without a second prompt.
        scheduler_.post([this, padID, origin, answer = std::move(answer), alive = std::move(alive)]() mutable {
            // Returning without a call releases the answer, and the request it holds with it.
            if (alive.ended()) return;
            const auto info = records_.padInfo(padID);
            const auto prefs = info ? records_.workspacePrefs(info->workspaceID) : std::nullopt;
            // The pad or its workspace may have been removed since decide ran.
            if (!prefs) {
                answer(false);
                return;
            }
            if (const auto stored = storedAnswer(*prefs, Kind::media, origin)) {
                answer(*stored);
                return;
            }
            scheduler_.post(
                [this, padID, origin, info = *info, answer = std::move(answer), alive = std::move(alive)]() mutable {
                    prompt(Kind::media, padID, origin, info, std::move(answer), std::move(alive));
                });
        });
        return;
    }
}

void PagePermissions::prompt(Kind kind, const std::string& padID, const std::string& origin, const WebPadInfo& info,
                             Answer answer, LifeToken::Watch alive) {
    // The view may have ended while the task was waiting, and then nobody is left to ask for.
    if (alive.ended()) return;
    // A main pad of a workspace that is not in front cannot be asking its user; nothing is stored.
    if (info.isMainPad && !host_.isFocusedWorkspace(info.workspaceID)) {
        answer(false);
        return;
    }
    if (host_.padsSlidOut()) slides_.slideInCurrentWorkspace();
    // The user may take any time to reply, so the watch is tested once more at that moment.
    auto reply = [answer = std::move(answer), alive = std::move(alive)](bool allowed) {
        if (!alive.ended()) answer(allowed);
    };
    if (kind == Kind::location) {
        prompt_.askLocationPermission(padID, origin, locationMessage, std::move(reply));
    } else {
        // Only the media prompt takes the pause here; for location the Geolocator takes it when it
        // subscribes a view while the system's permission is undecided.
        pause_.pause(-1);
        prompt_.askMediaPermission(padID, origin, mediaMessage, std::move(reply));
    }
}

} // namespace tav
