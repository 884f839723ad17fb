/*
 * Turns the sidebar's requests into calls on the slides, the settings panel and the two functions
 * given at construction. Whether a main pad is shown takes both the stored record and the live
 * pad. One settings panel serves the workspaces, so a request for it first settles what becomes of
 * the one already open.
 */
#include "app/AppSidebarActions.hpp"

#include "app/AppController.hpp"
#include "state/DataStore.hpp"
#include "ui/settings/ConfigMenuController.hpp"

namespace tav {

AppSidebarActions::AppSidebarActions(AppController& controller, DataStore& store, PadWindows windows, MenuShower menu,
                                     ConfigMenuController& settingsPanel)
    : controller_(controller), store_(store), windows_(std::move(windows)), menu_(std::move(menu)),
      settingsPanel_(settingsPanel) {}

void AppSidebarActions::showWorkspace(const std::string& workspaceID) { controller_.slides.showWorkspace(workspaceID); }

bool AppSidebarActions::isMainPadShown(const std::string& workspaceID) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return false;
    // The record only names the pad; the live one must also exist, be open, still be a main pad
    // and be shown.
    const auto pad = controller_.parts().live.pad(main->padID);
    return pad && !pad->closed() && pad->isMainPad() && pad->shown();
}

Pad* AppSidebarActions::padWindow(const std::string& padID) {
    if (padID.empty() || !windows_) return nullptr;
    return windows_(padID);
}

SidebarActions::PanelResult AppSidebarActions::showSettingsPanel(const std::string& workspaceID, Point anchor,
                                                                 std::function<void()> onClosed) {
    // With the panel open for workspace A, asking for A changes nothing and drops onClosed, while
    // asking for B hides A's without animation and shows B's.
    if (settingsPanel_.menuShown()) {
        if (settingsPanel_.menuWorkspaceID() == workspaceID) return PanelResult::alreadyShown;
        // Another workspace's panel goes at once, so this icon's opens now.
        settingsPanel_.hide(false);
    }
    settingsPanel_.show(workspaceID, std::move(onClosed), anchor);
    // The panel is asked again, since showing it may not have succeeded.
    return settingsPanel_.menuShown() ? PanelResult::opened : PanelResult::notOpened;
}

bool AppSidebarActions::showMainMenu(Gtk::Widget& anchor, std::function<void()> onClosed) {
    return menu_ && menu_(anchor, std::move(onClosed));
}

void AppSidebarActions::slideOut() { controller_.slides.slideOut(); }

bool AppSidebarActions::settingsPanelShown() { return settingsPanel_.menuShown(); }

void AppSidebarActions::hideSettingsPanel(bool animated) { settingsPanel_.hide(animated); }

} // namespace tav
