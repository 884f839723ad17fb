#include "app/AppMenuActions.hpp"

#include "app/AppController.hpp"
#include "platform/Log.hpp"
#include "state/DataStore.hpp"

namespace tav {

AppMenuActions::AppMenuActions(AppController& controller, AppShell& shell, DataStore& store, Hooks hooks)
    : controller_(controller), shell_(shell), store_(store), hooks_(std::move(hooks)) {}

void AppMenuActions::slideInCurrentWorkspace() { controller_.slideInCurrentWorkspace(); }
void AppMenuActions::slideOut() { controller_.slideOut(); }
void AppMenuActions::showWorkspace(const std::string& workspaceID) { controller_.showWorkspace(workspaceID); }
// The program's quit runs the controller's own termination on the way out.
void AppMenuActions::terminate() { run(hooks_.quit); }

void AppMenuActions::setPadTriggerPlace(PadTriggerPlace place) { controller_.setPadTriggerPlace(place); }

void AppMenuActions::rebuildAndShowTrackers() {
    shell_.rebuildTrackers();
    shell_.showTrackers();
}

// The shell makes or drops the item after the stored preference, which the menu sets first.
void AppMenuActions::removeStatusItem() { shell_.updateStatusItem(); }
void AppMenuActions::ensureStatusItem() { shell_.updateStatusItem(); }

void AppMenuActions::updateMuteOfAllPads() {
    const auto pads = controller_.pads();
    for (const auto& pad : pads)
        pad->updateMute();
}

void AppMenuActions::reloadAllPads() {
    const auto pads = controller_.pads();
    for (const auto& pad : pads)
        pad->reload();
}

void AppMenuActions::clearAllCookies() { run(hooks_.clearAllCookies); }
void AppMenuActions::removeAllWebsiteDataStores() { run(hooks_.removeAllWebsiteDataStores); }
void AppMenuActions::cleanWebCache() { run(hooks_.cleanWebCache); }

// Windows that do not exist yet: the choice is logged and nothing opens.
void AppMenuActions::showShortcutWindow(const std::string& workspaceID) {
    log::info("No shortcut window yet for \"" + workspaceID + "\"");
}
void AppMenuActions::showShortcutsText() { log::info("No shortcuts list yet"); }
void AppMenuActions::installUpdate() {}
void AppMenuActions::showReleaseNotes() { log::info("No release notes yet"); }
void AppMenuActions::showAboutPanel() { log::info("No about panel yet"); }

} // namespace tav
