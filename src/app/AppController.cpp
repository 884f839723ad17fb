/*
 * Builds the coordinators, runs start-up and quit in a fixed order, and turns desktop events into
 * work on the live pads. A desktop change enters at workspaceChanged, waits out the overview by
 * polling if need be, and ends in handleSpaceChange, which goes on to screensChanged when there
 * are two or more screens. Delayed callbacks hold self_ weakly, so one that fires after the
 * controller is gone does nothing.
 */
#include "app/AppController.hpp"

#include "platform/UserDefaults.hpp"
#include "state/DataStore.hpp"

#include <algorithm>

namespace tav {

// Members are built in the header's order, so hotKeys receives slides, and slides receives
// workspaces, before those exist: their constructors may keep the reference but not use it. The
// coordinators read the parameter because parts_ is built after them.
AppController::AppController(AppControllerParts parts)
    : favourites(parts.store, parts.recipes, parts.live),
      settings({parts.store, parts.scheduler, parts.traces, parts.live, parts.monitor}),
      hotKeys({parts.store, parts.hotKeys, parts.shell, parts.screens, slides}),
      slides({parts.store, parts.scheduler, parts.live, parts.notes, parts.slideShell, parts.monitor, parts.screens,
              parts.padScreens, parts.mainScreen, parts.app, workspaces}),
      workspaces({parts.store, parts.scheduler, parts.padFactory, parts.recipes, parts.shell, parts.traces, parts.live,
                  parts.screens, slides, hotKeys, favourites}),
      intake({parts.store, parts.notes, parts.notesList, parts.live, slides, parts.notifier, parts.notificationImage}),
      parts_(parts), store_(parts.store), missionControlObserver_(parts.missionControl),
      self_(std::make_shared<AppController*>(this)) {}

AppController::~AppController() { monitorMissionControlTimer_.cancel(); }

// ---------------------------------------------------------------- start-up

void AppController::start() {
    auto& steps = parts_.steps;
    store_.defaults().setData("NSInitialToolTipDelay", "50");
    steps.setupUpdates();
    steps.loadRecipes();
    // The answer is kept until pads, observers and hotkeys are in place, since a first launch then
    // shows the index page.
    const bool firstLaunch = store_.load();
    steps.tellKeptCopies();
    parts_.shell.rebuildTrackers();
    steps.readDarkTheme();
    steps.registerExternalCommands();
    steps.startReporting();
    parts_.shell.updateStatusItem();
    steps.buildOpacityMenu();
    slides.restoreMainScreen();
    workspaces.loadPads(steps.isJustLoggedIn());
    steps.addObservers();
    hotKeys.registerAllHotKeys();
    if (firstLaunch) {
        if (parts_.screens.dockOrientation() == std::optional<std::string>("right")) {
            auto position = store_.globalPrefs().mainPosition.rawValue;
            // Clears both side bits and sets left, keeping the other bits: right plus some other
            // bit becomes left plus that bit. The main pad so starts on the side away from a dock
            // on the right.
            position = (position & ~(PadPosition::left | PadPosition::right)) | PadPosition::left;
            store_.setMainPosition(PadPosition(position));
        }
        slides.showWorkspace(kIndexPageID);
    }
    steps.sendLaunchSignal();
    initialized_ = true;
    intake.started = true;
    steps.pruneUnusedDataStores();
    std::weak_ptr<AppController*> weak = self_;
    // Posted rather than called, so the update checks start from the scheduler and not as a step
    // of start-up.
    parts_.scheduler.post([weak] {
        if (auto self = weak.lock()) (*self)->parts_.steps.startUpdateChecks();
    });
}

void AppController::terminate() {
    // Workspaces stop before the pads are saved, so the save comes after whatever stopping
    // changes.
    workspaces.stop();
    store_.savePadsForQuit();
    parts_.steps.removeObservers();
    hotKeys.unregisterAllHotKeys();
}

// ---------------------------------------------------------------- desktops, screens, sleep and theme

void AppController::workspaceChanged() {
    // A poll already waits for the overview to close; it handles this change too.
    if (monitorMissionControlTimer_.isPending()) return;
    if (!missionControlObserver_.inMissionControl()) {
        handleSpaceChange();
        return;
    }
    scheduleMissionControlPoll();
}

// Arms a single check; monitorMissionControl arms the next while the overview stays open. If it
// closes 0.6 s after the change, the checks at about 0.25 and 0.5 s wait on and the one at 0.75 s
// handles the change.
void AppController::scheduleMissionControlPoll() {
    std::weak_ptr<AppController*> weak = self_;
    monitorMissionControlTimer_ = parts_.scheduler.schedule(missionControlPollSeconds, [weak] {
        if (auto self = weak.lock()) (*self)->monitorMissionControl();
    });
}

void AppController::monitorMissionControl() {
    if (missionControlObserver_.inMissionControl()) {
        scheduleMissionControlPoll();
        return;
    }
    monitorMissionControlTimer_.cancel();
    handleSpaceChange();
}

void AppController::handleSpaceChange() {
    // A change that arrives while the slides are frozen is dropped here, not queued for later.
    if (slides.freeze) return;
    parts_.monitor.cancelLoseFocusAction();
    parts_.monitor.start();
    const auto& prefs = store_.globalPrefs();
    if (prefs.followWorkspace) {
        // Worked out before any pad moves, so it describes the desktop as it was when the change
        // came in.
        const bool anyFullscreen = std::any_of(parts_.live.all().begin(), parts_.live.all().end(),
                                               [](const auto& pad) { return pad->isFullscreen(); });
        // A moved pad may close others through its window; walk a copy.
        const auto controllers = parts_.live.all();
        for (const auto& controller : controllers) {
            const auto record = store_.padInfos().find(controller->padID());
            // The copy still lists pads that an earlier move closed, so the record and the closed
            // flag are checked again on each turn.
            if (record == store_.padInfos().end() || controller->closed()) continue;
            controller->moveToActiveSpace();
            // A minimized main state ends the turn only after the move: the pad has followed to
            // the new desktop but is not shown.
            if (store_.globalPrefs().mainState == PadState::Minimized) continue;
            const PadInfo& info = record->second;
            if (info.isMainPad && info.workspaceID == store_.globalPrefs().currFocusedWorkspace && anyFullscreen)
                controller->show(true);
        }
    }
    parts_.shell.raiseTrackers();
    if (parts_.screens.screenNumbers().size() >= 2) screensChanged();
}

void AppController::screensChanged() {
    const auto numbers = parts_.screens.screenNumbers();
    // The chosen screen is kept while it is still attached. With screens 1 and 2 and 2 chosen,
    // unplugging 2 leaves no match, and the screen under the mouse takes over.
    const auto current = slides.currMainScreen();
    if (current && std::find(numbers.begin(), numbers.end(), *current) != numbers.end())
        slides.setCurrMainScreen(*current);
    else
        slides.setCurrMainScreen(parts_.screens.screenUnderMouse());
    if (const auto main = parts_.live.shownMainPad()) main->layoutPad(false);
    parts_.shell.screensChanged();
}

void AppController::themeChanged() {
    parts_.steps.readDarkTheme();
    parts_.shell.appearanceChanged();
    std::weak_ptr<AppController*> weak = self_;
    parts_.scheduler.schedule(appearanceDelaySeconds, [weak] {
        if (auto self = weak.lock()) (*self)->applyAppearance();
    });
}

void AppController::applyAppearance() {
    for (const auto& controller : parts_.live.all())
        if (!controller->closed()) controller->applyAppearance();
}

void AppController::onSystemWake() {
    // Walks a copy, as a reload calls into the pad and the live list may change meanwhile.
    const auto controllers = parts_.live.all();
    for (const auto& controller : controllers) {
        const auto record = store_.padInfos().find(controller->padID());
        if (record == store_.padInfos().end() || controller->closed()) continue;
        if (parts_.recipes.reloadOnAwake(record->second.domainID)) controller->reload();
    }
    parts_.steps.sendAwakeSignal();
    parts_.steps.checkForUpdateNow();
    parts_.steps.downloadRecipesInBackground();
    // The index page is scheduled for a reload whatever its recipe says; the loop above asks the
    // recipe for each pad.
    if (auto index = parts_.live.pad(store_.indexPagePadID())) index->scheduleReload();
}

} // namespace tav
