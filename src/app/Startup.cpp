/*
 * Runs start-up in two stages and undoes it at quit. start() loads the stored state at once and
 * posts makePads(), which makes the pads, adds the observers and hotkeys, and only then sets
 * initialized_. terminate() reads that flag, so a quit between the stages removes nothing that was
 * not yet added.
 */
#include "app/Startup.hpp"

#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"

namespace tav {

Startup::Startup(Parts parts) : parts_(parts) {}

void Startup::start() {
    auto& steps = parts_.steps;
    DataStore& store = parts_.store;
    parts_.documents.defaults().setData("NSInitialToolTipDelay", "50");
    steps.setupUpdates();
    steps.loadRecipes();
    const bool firstLaunch = loadStoredState(store, parts_.prefs, parts_.indexPage);
    steps.tellKeptCopies();
    parts_.shell.rebuildTrackers();
    steps.readDarkTheme();
    steps.registerExternalCommands();
    steps.startReporting();
    parts_.shell.updateStatusItem();
    steps.buildOpacityMenu();
    parts_.slides.restoreMainScreen();
    // The kept handle lets terminate() cancel this stage; the watch stops it once this object has
    // ended.
    makingPads_ = parts_.scheduler.post([this, watch = alive_.watch(), firstLaunch] {
        if (!watch.ended()) makePads(firstLaunch);
    });
}

void Startup::makePads(bool firstLaunch) {
    auto& steps = parts_.steps;
    parts_.workspaces.loadPads(steps.isJustLoggedIn());
    steps.addObservers();
    parts_.hotKeys.registerAllHotKeys();
    if (firstLaunch) {
        // An empty orientation compares unequal, so the position stays as loaded.
        if (parts_.screens.dockOrientation() == std::optional<std::string>("right")) {
            auto position = parts_.prefs.globalPrefs().mainPosition.rawValue;
            // Both side bits are cleared before left is set, so the remaining position bits
            // survive and right cannot stay set beside left.
            position = (position & ~(PadPosition::left | PadPosition::right)) | PadPosition::left;
            parts_.prefs.setMainPosition(PadPosition(position));
        }
        // Unless an address handed over meanwhile is what the user asked to see.
        if (!parts_.store.mainPad(parts_.prefs.globalPrefs().currFocusedWorkspace))
            parts_.slides.showWorkspace(kIndexPageID);
    }
    steps.sendLaunchSignal();
    initialized_ = true;
    parts_.intake.started = true;
    steps.pruneUnusedDataStores();
    parts_.scheduler.post([this, watch = alive_.watch()] {
        if (!watch.ended()) parts_.steps.startUpdateChecks();
    });
}

void Startup::terminate() {
    // They are not sent faster than the server takes them, so a burst can still be on its way.
    if (const std::size_t dropped = parts_.notesOnTheirWay())
        log::warning("Quitting drops " + std::to_string(dropped) + " notes not yet shown on the desktop");
    makingPads_.cancel();
    parts_.workspaces.stop();
    parts_.store.savePadsForQuit();
    // The pads are saved even when makePads() never ran; the observers and hotkeys exist only
    // after it.
    if (!initialized_) return;
    parts_.steps.removeObservers();
    parts_.hotKeys.unregisterAllHotKeys();
}

} // namespace tav
