/*
 * Applies a changed workspace preference to that workspace's live pads, and settles permission
 * questions that pads have asked. A change is handled by its kind: some act on the pads at once,
 * others need no action here. Turning private mode off also schedules a delayed removal of website
 * data. Both permission entry points share one helper, which stores the answer before replying.
 */
#include "app/WorkspaceSettings.hpp"

#include "app/ClickOutsideMonitor.hpp"
#include "app/LivePads.hpp"
#include "app/WorkspaceTraces.hpp"

namespace tav {

void WorkspaceSettings::workspacePrefsChanged(const DataStore::WorkspacePrefsChange& change) {
    using Pref = DataStore::WorkspacePref;
    const std::string& workspaceID = change.workspaceID;
    switch (change.which) {
    case Pref::playSound:
        for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
            pad->updateMute();
        break;
    case Pref::badgeOnly:
        // Delivery reads the flag, so switching to badges only needs nothing more.
        if (change.prefs.badgeOnly) break;
        for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
            pad->requestNotificationPermission();
        break;
    case Pref::userAgent:
        for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
            pad->reload();
        break;
    case Pref::privateMode: {
        for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID)) {
            const auto record = store_.padInfos().find(pad->padID());
            // Offloaded pads are left alone, so a mode change does not start their pages.
            if (!record->second.offloaded.value_or(false)) pad->restart();
        }
        if (change.prefs.privateMode.value_or(false)) break;
        // Pages closing their content may still write for a moment; and a quick switch back on keeps the data.
        parts_.scheduler.schedule(privateDataRemovalDelaySeconds, [this, alive = alive_.watch(), workspaceID] {
            // The timer can fire after this object is gone, so this test must come before any
            // member is used.
            if (alive.ended()) return;
            // Read again when the timer fires, because the change captured earlier may be out of
            // date. Private mode back on cancels the removal; a workspace with no preferences left
            // still has its data removed.
            const auto prefs = store_.workspacePrefs(workspaceID);
            if (prefs && prefs->privateMode.value_or(false)) return;
            parts_.traces.removeWebsiteData(workspaceID);
        });
        break;
    }
    case Pref::autoRefresh:
    case Pref::alwaysOpenExternal:
    case Pref::shortcut:
    case Pref::permissions:
    case Pref::all:
        // Read when next used.
        break;
    }
}

bool WorkspaceSettings::answerPermission(bool allowed, const std::string& padID, const std::string& origin,
                                         DataStore::OriginAnswer kind, const PermissionReply& reply) {
    const auto record = store_.padInfos().find(padID);
    // For a pad without a record nothing is stored and the reply is not called; false tells the
    // caller so.
    if (record == store_.padInfos().end()) return false;
    // Kept for the asking origin only: another site the pad shows later is asked again.
    if (!origin.empty()) store_.setOriginAnswer(record->second.workspaceID, kind, origin, allowed);
    if (reply) reply(allowed);
    return true;
}

void WorkspaceSettings::answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                                 PermissionReply reply) {
    answerPermission(allowed, padID, origin, DataStore::OriginAnswer::location, reply);
}

void WorkspaceSettings::answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                                              PermissionReply reply) {
    // The monitor resumes only when the question was settled, whether allowed or refused.
    if (answerPermission(allowed, padID, origin, DataStore::OriginAnswer::media, reply)) parts_.monitor.resume(0);
}

} // namespace tav
