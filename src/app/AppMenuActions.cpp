/*
 * Carries out the application menu's choices, either on the controller, shell, store, update
 * controller and about panel, or through a hook supplied by the caller. A hook left empty turns
 * its command into a no-op, so a caller may supply just some of them.
 */
#include "app/AppMenuActions.hpp"

#include "app/AppController.hpp"
#include "app/AppUpdateController.hpp"
#include "state/DataStore.hpp"
#include "ui/AboutPanel.hpp"

namespace tav {

AppMenuActions::AppMenuActions(AppController& controller, AppShell& shell, DataStore& store,
                               AppUpdateController& updates, AboutPanel& about, Hooks hooks)
    : controller_(controller), shell_(shell), store_(store), updates_(updates), about_(about),
      hooks_(std::move(hooks)) {}

void AppMenuActions::slideInCurrentWorkspace() { controller_.slides.slideInCurrentWorkspace(); }
void AppMenuActions::slideOut() { controller_.slides.slideOut(); }
void AppMenuActions::showWorkspace(const std::string& workspaceID) { controller_.slides.showWorkspace(workspaceID); }
// The program's quit runs the controller's own termination on the way out.
void AppMenuActions::terminate() { run(hooks_.quit); }

void AppMenuActions::setPadTriggerPlace(PadTriggerPlace place) { store_.setPadTriggerPlace(place); }

// Rebuilding comes first, so that the trackers shown are the new ones.
void AppMenuActions::rebuildAndShowTrackers() {
    shell_.rebuildTrackers();
    shell_.showTrackers();
}

// The shell makes or drops the item after the stored preference, which the menu sets first.
void AppMenuActions::removeStatusItem() { shell_.updateStatusItem(); }
void AppMenuActions::ensureStatusItem() { shell_.updateStatusItem(); }

void AppMenuActions::updateMuteOfAllPads() {
    // Walks a copy, so a pad joining or leaving the live list meanwhile cannot upset the loop.
    const auto pads = controller_.parts().live.all();
    for (const auto& pad : pads)
        pad->updateMute();
}

// Reloads every listed pad without asking its recipe, unlike the reload after a system wake.
void AppMenuActions::reloadAllPads() {
    const auto pads = controller_.parts().live.all();
    for (const auto& pad : pads)
        pad->reload();
}

void AppMenuActions::clearAllCookies() { run(hooks_.clearAllCookies); }
void AppMenuActions::removeAllWebsiteDataStores() { run(hooks_.removeAllWebsiteDataStores); }
void AppMenuActions::cleanWebCache() { run(hooks_.cleanWebCache); }

void AppMenuActions::showShortcutWindow(const std::string& workspaceID) {
    // run() takes only hooks without arguments, so the check is made here; calling an empty
    // std::function would throw std::bad_function_call.
    if (hooks_.showShortcutWindow) hooks_.showShortcutWindow(workspaceID);
}

void AppMenuActions::showShortcutsText() { run(hooks_.showShortcutsText); }
bool AppMenuActions::hasUpdate() const { return updates_.hasUpdate(); }
void AppMenuActions::installUpdate() { updates_.installUpdate(); }
void AppMenuActions::showReleaseNotes() { updates_.showReleaseNotes(); }
void AppMenuActions::showAboutPanel() { about_.show(); }

void AppMenuActions::loginItemNotChanged(const std::string& path, const std::string& reason) {
    if (hooks_.loginItemNotChanged) hooks_.loginItemNotChanged(path, reason);
}

} // namespace tav
