#include "app/WorkspaceSettings.hpp"

#include "app/AppShell.hpp"
#include "app/ClickOutsideMonitor.hpp"
#include "app/LivePads.hpp"
#include "state/DataStore.hpp"

namespace tav {

void WorkspaceSettings::setPadTriggerPlace(PadTriggerPlace place) {
    store_.setPadTriggerPlace(place);
    if (const auto main = parts_.live.shownMainPad()) main->layoutPad(false);
    parts_.shell.refreshStatusImage();
    parts_.shell.refreshSidebarIcons();
    // Also while slid out: resting on the new place must slide the pads in.
    parts_.shell.rebuildTrackers();
    parts_.shell.showTrackers();
}

template <class F> void WorkspaceSettings::changeWorkspacePrefs(const std::string& workspaceID, F&& change) {
    auto prefs = store_.workspacePrefs(workspaceID);
    if (prefs) {
        change(*prefs);
        if (store_.setWorkspacePrefs(*prefs)) return;
    }
    store_.saveWorkspaceInfos();
}

void WorkspaceSettings::setPlaySound(const std::string& workspaceID, bool playSound) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.playSound = playSound; });
    for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
        pad->updateMute();
}

void WorkspaceSettings::setBadgeOnly(const std::string& workspaceID, bool badgeOnly) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.badgeOnly = badgeOnly; });
    // Delivery reads the flag, so switching to badges only needs nothing more.
    if (badgeOnly) return;
    for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
        pad->requestNotificationPermission();
}

void WorkspaceSettings::setUserAgent(const std::string& workspaceID, const std::optional<std::string>& userAgent) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.userAgent = userAgent; });
    for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
        pad->reload();
}

void WorkspaceSettings::setPrivateMode(const std::string& workspaceID, bool privateMode) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.privateMode = privateMode; });
    for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID)) {
        const auto record = store_.padInfos().find(pad->padID());
        if (!record->second.offloaded.value_or(false)) pad->restart();
    }
    if (privateMode) return;
    // Pages closing their content may still write for a moment; and a quick switch back on keeps the data.
    std::weak_ptr<WorkspaceSettings*> weak = self_;
    parts_.scheduler.schedule(privateDataRemovalDelaySeconds, [weak, workspaceID] {
        const auto self = weak.lock();
        if (!self) return;
        const auto prefs = (*self)->store_.workspacePrefs(workspaceID);
        if (prefs && prefs->privateMode.value_or(false)) return;
        (*self)->parts_.shell.removePrivateWebsiteData(workspaceID);
    });
}

bool WorkspaceSettings::answerPermission(bool allowed, const std::string& padID, const std::string& origin,
                                         std::map<std::string, bool> WorkspacePrefs::*field,
                                         const PermissionReply& reply) {
    const auto record = store_.padInfos().find(padID);
    if (record == store_.padInfos().end()) return false;
    // Kept for the asking origin only: another site the pad shows later is asked again.
    if (!origin.empty())
        changeWorkspacePrefs(record->second.workspaceID, [&](WorkspacePrefs& p) { (p.*field)[origin] = allowed; });
    if (reply) reply(allowed);
    return true;
}

void WorkspaceSettings::answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                                 PermissionReply reply) {
    answerPermission(allowed, padID, origin, &WorkspacePrefs::locationOrigins, reply);
}

void WorkspaceSettings::answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                                              PermissionReply reply) {
    if (answerPermission(allowed, padID, origin, &WorkspacePrefs::mediaOrigins, reply)) parts_.monitor.resume(0);
}

} // namespace tav
