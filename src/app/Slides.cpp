/*
 * Shows workspaces and slides their main pads in and out. The way in runs from showWorkspace,
 * which settles on a workspace with a main pad and walks the live controllers, to slideIn; the way
 * out runs from loseFocusAction through slideOut to slideOutPad. The stored mainState, Minimized
 * or not, tells both ways whether there is anything to slide. peers_ must be set before a
 * workspace is shown or a pad slid.
 */
#include "app/Slides.hpp"

#include "app/LivePads.hpp"
#include "app/WorkspaceMaking.hpp"
#include "app/WorkspaceNavigator.hpp"
#include "platform/ActiveApp.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredDocuments.hpp"

namespace tav {

Slides::Slides(Parts parts) : parts_(parts), store_(parts.store), prefs_(parts.prefs), documents_(parts.documents) {}

Slides::~Slides() = default;

void Slides::setCurrMainScreen(std::optional<std::uint32_t> screenNumber) {
    parts_.mainScreen.setNumber(screenNumber);
    // No number, or zero, clears the current screen but leaves the preference alone, so
    // restoreMainScreen can still look for the last stored one.
    if (!screenNumber || *screenNumber == 0) return;
    const auto& stored = prefs_.globalPrefs().currScreenNumber;
    if (!stored || *stored != std::int64_t(*screenNumber)) prefs_.setCurrScreenNumber(*screenNumber);
}

void Slides::setCurrMainPadScreen(const PadScreen& screen) { setCurrMainScreen(screen.number); }

void Slides::draggedPastEdge(const std::string& padID) {
    const auto pad = parts_.live.pad(padID);
    if (pad && !pad->closed() && pad->isMainPad()) slideOutPad(*pad);
}

// A lose-focus action left over from before could slide the pad out again just after it came in,
// so it is cancelled before the watch starts.
void Slides::armClickOutsideMonitor() {
    parts_.monitor.cancelLoseFocusAction();
    parts_.monitor.start();
}

bool Slides::anyPadInFullscreen() const { return parts_.live.anyInFullscreen(); }

// A current screen is kept. Otherwise the stored number counts only while such a screen is
// present: with 3 stored and screens 1 and 2 there, the screen under the mouse is taken.
void Slides::restoreMainScreen() {
    if (currMainScreen()) return;
    const auto& stored = prefs_.globalPrefs().currScreenNumber;
    if (stored && *stored != 0) {
        for (auto number : parts_.screens.screenNumbers()) {
            if (std::int64_t(number) == *stored) {
                setCurrMainScreen(number);
                return;
            }
        }
    }
    setCurrMainScreen(parts_.screens.screenUnderMouse());
}

void Slides::showWorkspace(const std::string& requestedID) {
    parts_.monitor.pause(showPauseSeconds);
    std::string workspaceID = requestedID.empty() ? std::string(kIndexPageID) : requestedID;

    if (!store_.mainPad(workspaceID)) {
        // The records go, and so do their controllers, or their windows would stay with nothing to close them.
        std::vector<std::string> orphans;
        // The ids are collected before removePads, since afterwards no record would say which
        // controllers belonged to the workspace.
        for (const auto& [id, pad] : store_.padInfos())
            if (pad.workspaceID == workspaceID) orphans.push_back(id);
        store_.removePads(workspaceID);
        peers_->workspaces.dropControllersOf(orphans);
        workspaceID = kIndexPageID;
    }
    // Comes before the controllers are copied below, so that any it makes take part in the walk.
    peers_->workspaces.makeWorkspaceNow(workspaceID);

    const auto& runtime = store_.workspaceRuntimeInfos();
    if (auto it = runtime.find(workspaceID); it != runtime.end() && it->second.inFullscreen) return;

    bool armed = false;
    // Controllers may be dropped by the calls below; walk a copy.
    const auto controllers = parts_.live.all();
    for (const auto& controller : controllers) {
        if (controller->closed()) continue;
        const auto& records = store_.padInfos();
        auto record = records.find(controller->padID());
        if (record == records.end()) continue;
        // A copy, because the calls below may change the store's records while info is still in
        // use.
        const PadInfo info = record->second;
        const auto prefs = store_.workspacePrefs(info.workspaceID);
        if (!prefs) continue;

        if (info.workspaceID == workspaceID) {
            if (!controller->shown()) controller->show(true);
            if ((!controller->loaded() && controller->errored()) || prefs->autoRefresh.value_or(false))
                controller->reload();
            if (controller->isMainPad()) {
                scheduleNotesClearing(workspaceID);
                store_.clearBadge(workspaceID);
                // slideIn stands left of the || so that it runs even when armed is already true.
                armed = slideIn(*controller, true) || armed;
                prefs_.setCurrFocusedWorkspace(workspaceID);
            }
        } else if ((controller->shown() || controller->windowVisible()) && controller->isMainPad()) {
            // Another workspace's main pad that is still up gets hidden here; its sub pads are
            // left as they are.
            scheduleNotesClearing(info.workspaceID);
            store_.setBadge(info.workspaceID, 0);
            controller->show(false);
        }
    }
    // slideIn arms the monitor itself when it slides a minimized pad in. In the other cases, such
    // as a pad that was already out, the watch starts here.
    if (!armed) parts_.monitor.start();
    // Only now is every other main pad hidden, whichever came first in the walk.
    peers_->shell.refreshSidebarIcons();
}

// Returns true only when it slid the pad and armed the monitor. A pad that is already out is just
// snapped to its edge.
bool Slides::slideIn(AppPad& pad, bool animated) {
    auto showSidebar = [&] {
        peers_->shell.attachSidebar(pad.padID());
        peers_->shell.setSidebarShown(true);
    };
    if (prefs_.globalPrefs().mainState != PadState::Minimized) {
        peers_->shell.showTrackers();
        pad.snapToEdge(animated);
        showSidebar();
        return false;
    }
    // The screen is settled before the slide begins; a mouse over no known screen leaves the
    // current one in place.
    if (prefs_.globalPrefs().multiScreenBehavior == MultiScreenBehavior::followMouse) {
        const auto current = parts_.mainScreen.screen();
        const auto under = parts_.padScreens.screenUnderMouse();
        if (under && (!current || current->number != under->number)) setCurrMainScreen(under->number);
    }
    auto hold = documents_.holdSaves();
    prefs_.setMainState(PadState::Normal);
    pad.slide(animated, slideStart());
    armClickOutsideMonitor();
    showSidebar();
    peers_->shell.showTrackers();
    pad.updateMute();
    return true;
}

SlideStart Slides::slideStart() const { return {parts_.app.userEventTime(), parts_.live.anyInFullscreen()}; }

void Slides::scheduleNotesClearing(const std::string& workspaceID) {
    // The delay can outlast this object, so the callback asks the watch first and touches no
    // member once the object has ended.
    parts_.scheduler.schedule(clearNotesDelaySeconds, [this, alive = alive_.watch(), workspaceID] {
        if (!alive.ended()) clearWorkspaceNotifications(workspaceID);
    });
}

void Slides::slideInCurrentWorkspace() {
    std::string workspaceID = prefs_.globalPrefs().currFocusedWorkspace;
    const auto& runtime = store_.workspaceRuntimeInfos();
    // showWorkspace returns early for a workspace in fullscreen, so the next one is asked for
    // instead.
    if (auto it = runtime.find(workspaceID); it != runtime.end() && it->second.inFullscreen)
        workspaceID = nextWorkspace(workspaceID);
    showWorkspace(workspaceID);
}

void Slides::showWorkspaceNumber(int number) {
    const std::string id = workspaces::workspaceNumber(store_.workspaceInfos().workspaceGroups, number);
    // A number without a workspace gives an empty id, which showWorkspace would take as the index
    // page.
    if (!id.empty()) showWorkspace(id);
}

void Slides::slideOut() {
    if (freeze) return;
    // Slides at most one pad, the first open and shown main pad in the list, and then stops
    // looking.
    for (const auto& controller : parts_.live.all()) {
        if (controller->closed() || !controller->isMainPad() || !controller->shown()) continue;
        if (prefs_.globalPrefs().mainState != PadState::Minimized) {
            auto keep = controller;
            slideOutPad(*keep);
        }
        break;
    }
    // Read again after the loop: the watch goes both when a pad was just slid out and when the
    // state was already Minimized.
    if (prefs_.globalPrefs().mainState == PadState::Minimized) parts_.monitor.remove();
}

void Slides::slideOutPad(AppPad& pad) {
    // Written when the slide ends, not before its first frame.
    auto hold = documents_.holdSaves();
    prefs_.setMainState(PadState::Minimized);
    pad.slide(true, slideStart());
    peers_->shell.setSidebarShown(false);
    peers_->shell.showTrackers();
    pad.updateMute();
}

std::string Slides::previousWorkspace(const std::string& workspaceID) const {
    return workspaces::previousWorkspace(store_.workspaceInfos().workspaceGroups, store_.workspaceRuntimeInfos(),
                                         workspaceID);
}

std::string Slides::nextWorkspace(const std::string& workspaceID) const {
    return workspaces::nextWorkspace(store_.workspaceInfos().workspaceGroups, store_.workspaceRuntimeInfos(),
                                     workspaceID);
}

// No value means another workspace has the focus, so nothing needs to change. The neighbour
// lookups answer the same id when they find no other; if both do, the empty string is returned,
// which showWorkspace reads as the index page.
std::optional<std::string> Slides::workspaceAfterClosing(const std::string& workspaceID) const {
    if (workspaceID != prefs_.globalPrefs().currFocusedWorkspace) return std::nullopt;
    if (auto previous = previousWorkspace(workspaceID); previous != workspaceID) return previous;
    if (auto next = nextWorkspace(workspaceID); next != workspaceID) return next;
    return std::string();
}

void Slides::clearWorkspaceNotifications(const std::string& workspaceID) { parts_.notes.removeAll(workspaceID); }

void Slides::clearWorkspaceBadge(const std::string& workspaceID) { store_.clearBadge(workspaceID); }

void Slides::loseFocusAction() {
    // With the preference off the fired timer stays in its field.
    if (!prefs_.globalPrefs().autoSlideOut) return;
    // slideOut does nothing while freeze is set, but the timer is cleared all the same.
    slideOut();
    parts_.monitor.clearLoseFocusTimer();
}

// Clicks outside count only when the focused workspace has an open main pad to slide out and no
// sheet is attached to it. An empty id stands for the index page, as in showWorkspace.
bool Slides::ignoreOutsideClicks() const {
    std::string workspaceID = prefs_.globalPrefs().currFocusedWorkspace;
    if (workspaceID.empty()) workspaceID = kIndexPageID;
    const auto main = store_.mainPad(workspaceID);
    if (!main) return true;
    const auto controller = parts_.live.pad(main->padID);
    if (!controller || !controller->isMainPad() || controller->closed()) return true;
    return controller->hasAttachedSheet();
}

} // namespace tav
