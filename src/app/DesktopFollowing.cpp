/*
 * Turns notices from the desktop into work on the pads, the slides and the surrounding shell. A
 * change of active desktop first waits, polling every 0.25 s, until the desktop overview has
 * closed; then the pads are moved and, with two or more screens, the main screen is chosen again.
 * Delayed calls watch alive_, so none acts on a destroyed object.
 */
#include "app/DesktopFollowing.hpp"

#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"

#include <algorithm>

namespace tav {

DesktopFollowing::DesktopFollowing(Parts parts) : parts_(parts), missionControlObserver_(parts.missionControl) {}

DesktopFollowing::~DesktopFollowing() { monitorMissionControlTimer_.cancel(); }

void DesktopFollowing::workspaceChanged() {
    // A poll already waits for the overview to close; it handles this change too.
    if (monitorMissionControlTimer_.isPending()) return;
    if (!missionControlObserver_.inMissionControl()) {
        handleSpaceChange();
        return;
    }
    scheduleMissionControlPoll();
}

void DesktopFollowing::scheduleMissionControlPoll() {
    monitorMissionControlTimer_ = parts_.scheduler.schedule(missionControlPollSeconds, [this, alive = alive_.watch()] {
        if (!alive.ended()) monitorMissionControl();
    });
}

void DesktopFollowing::monitorMissionControl() {
    if (missionControlObserver_.inMissionControl()) {
        scheduleMissionControlPoll();
        return;
    }
    // When this is called directly while a poll still waits, that poll would otherwise handle the
    // same change a second time.
    monitorMissionControlTimer_.cancel();
    handleSpaceChange();
}

void DesktopFollowing::handleSpaceChange() {
    // Frozen slides skip everything here, the tracker and screen steps included.
    if (parts_.slides.freeze) return;
    // Drops an action still waiting from a click made before the switch, so it cannot act on the
    // new desktop.
    parts_.monitor.cancelLoseFocusAction();
    parts_.monitor.start();
    const auto& prefs = parts_.prefs.globalPrefs();
    if (prefs.followWorkspace) {
        // Taken before the first pad moves, so the whole walk works with one answer.
        const bool anyFullscreen = std::any_of(parts_.live.all().begin(), parts_.live.all().end(),
                                               [](const auto& pad) { return pad->isFullscreen(); });
        // A moved pad may close others through its window; walk a copy.
        const auto controllers = parts_.live.all();
        for (const auto& controller : controllers) {
            const auto record = parts_.store.padInfos().find(controller->padID());
            // Looked up again for each pad, since moving an earlier one may have closed this one
            // or removed its record.
            if (record == parts_.store.padInfos().end() || controller->closed()) continue;
            controller->moveToActiveSpace();
            // Slid-out pads move along to the active desktop but are not shown there.
            if (parts_.prefs.globalPrefs().mainState == PadState::Minimized) continue;
            const PadInfo& info = record->second;
            if (info.isMainPad && info.workspaceID == parts_.prefs.globalPrefs().currFocusedWorkspace && anyFullscreen)
                controller->show(true);
        }
    }
    parts_.shell.raiseTrackers();
    if (parts_.screens.screenNumbers().size() >= 2) screensChanged();
}

void DesktopFollowing::screensChanged() {
    const auto numbers = parts_.screens.screenNumbers();
    // The main screen stays while it is still listed: with screens 0 and 1 and current 1, it
    // remains 1; once only 0 is left, the screen under the mouse is taken.
    const auto current = parts_.slides.currMainScreen();
    if (current && std::find(numbers.begin(), numbers.end(), *current) != numbers.end())
        parts_.slides.setCurrMainScreen(*current);
    else
        parts_.slides.setCurrMainScreen(parts_.screens.screenUnderMouse());
    // Comes after the choice of main screen, so the pad is laid out with the new one already set.
    if (const auto main = parts_.live.shownMainPad()) main->layoutPad(false);
    parts_.shell.screensChanged();
}

void DesktopFollowing::themeChanged() {
    // Read before the shell is told, so that what it redraws finds the new theme; the pads follow
    // 0.1 s later.
    parts_.steps.readDarkTheme();
    parts_.shell.appearanceChanged();
    parts_.scheduler.schedule(appearanceDelaySeconds, [this, alive = alive_.watch()] {
        if (!alive.ended()) applyAppearance();
    });
}

void DesktopFollowing::applyAppearance() {
    for (const auto& controller : parts_.live.all())
        if (!controller->closed()) controller->applyAppearance();
}

void DesktopFollowing::onSystemWake() {
    const auto controllers = parts_.live.all();
    for (const auto& controller : controllers) {
        const auto record = parts_.store.padInfos().find(controller->padID());
        if (record == parts_.store.padInfos().end() || controller->closed()) continue;
        // Only pads whose domain's recipe asks for it are reloaded; the index page has its own
        // reload at the end.
        if (parts_.recipes.reloadOnAwake(record->second.domainID)) controller->reload();
    }
    parts_.steps.sendAwakeSignal();
    parts_.steps.checkForUpdateNow();
    parts_.steps.downloadRecipesInBackground();
    if (auto index = parts_.live.pad(parts_.store.indexPagePadID())) index->scheduleReload();
}

} // namespace tav
