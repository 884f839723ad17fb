/*
 * Decides whether a page may use location, media, or the screen and device list, from the
 * preferences stored for its pad's workspace. A stored choice answers at once; an unset one leads
 * to a user prompt for location and media, reached through the scheduler rather than inside the
 * page's request. The weak alive token is carried through each posted step, so an asker that has
 * gone is neither prompted for nor answered.
 */
#include "web/PagePermissions.hpp"

namespace tav {

PagePermissions::PagePermissions(WebRecords& records, PagePermissionHost& host, Scheduler& scheduler)
    : records_(records), host_(host), scheduler_(scheduler) {}

// A pad without a record, or a workspace without preferences, is refused before the kind is looked
// at.
void PagePermissions::decide(Kind kind, const std::string& padID, Answer answer, std::weak_ptr<void> alive) {
    const auto info = records_.padInfo(padID);
    const auto prefs = info ? records_.workspacePrefs(info->workspaceID) : std::nullopt;
    if (!prefs) {
        answer(false);
        return;
    }
    switch (kind) {
    case Kind::screenOrDevices:
        // Never prompts: an unset media preference counts as refusal.
        answer(prefs->mediaEnabled.value_or(false));
        return;
    case Kind::location:
        // The preference is optional, so a stored false is an answer and only an unset value goes
        // on to the prompt.
        if (prefs->locationEnabled) {
            answer(*prefs->locationEnabled);
            return;
        }
        scheduler_.post([this, padID, info = *info, answer = std::move(answer), alive = std::move(alive)]() mutable {
            prompt(Kind::location, padID, info, std::move(answer), std::move(alive));
        });
        return;
    case Kind::media:
        // Read again from the main loop: an answer stored meanwhile decides without a second prompt.
        scheduler_.post([this, padID, answer = std::move(answer), alive = std::move(alive)]() mutable {
            if (alive.expired()) return;
            const auto info = records_.padInfo(padID);
            const auto prefs = info ? records_.workspacePrefs(info->workspaceID) : std::nullopt;
            if (!prefs) {
                answer(false);
                return;
            }
            if (prefs->mediaEnabled) {
                answer(*prefs->mediaEnabled);
                return;
            }
            // The prompt takes a second turn of the scheduler, with the pad record as just read,
            // not the one decide() started from.
            scheduler_.post(
                [this, padID, info = *info, answer = std::move(answer), alive = std::move(alive)]() mutable {
                    prompt(Kind::media, padID, info, std::move(answer), std::move(alive));
                });
        });
        return;
    }
}

void PagePermissions::prompt(Kind kind, const std::string& padID, const WebPadInfo& info, Answer answer,
                             std::weak_ptr<void> alive) {
    // Checked before any window moves, since the asker may have gone while the task was queued.
    if (alive.expired()) return;
    // A main pad of a workspace that is not in front cannot be asking its user; nothing is stored.
    if (info.isMainPad && !host_.isFocusedWorkspace(info.workspaceID)) {
        answer(false);
        return;
    }
    if (host_.padsSlidOut()) host_.slideInCurrentWorkspace();
    // The user may reply long after the page has gone, so the token is tested again before answer
    // is called.
    auto reply = [answer = std::move(answer), alive = std::move(alive)](bool allowed) {
        if (!alive.expired()) answer(allowed);
    };
    if (kind == Kind::location) {
        host_.askLocationPermission(padID, locationMessage, std::move(reply));
    } else {
        host_.pauseTransiencyMonitor(-1);
        host_.askMediaPermission(padID, mediaMessage, std::move(reply));
    }
}

} // namespace tav
