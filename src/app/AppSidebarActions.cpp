#include "app/AppSidebarActions.hpp"

#include "app/AppController.hpp"
#include "state/DataStore.hpp"

namespace tav {

AppSidebarActions::AppSidebarActions(AppController& controller, DataStore& store, PadWindows windows, MenuShower menu,
                                     SettingsPanel panel)
    : controller_(controller), store_(store), windows_(std::move(windows)), menu_(std::move(menu)),
      panel_(std::move(panel)) {}

void AppSidebarActions::showWorkspace(const std::string& workspaceID) { controller_.showWorkspace(workspaceID); }

bool AppSidebarActions::isMainPadShown(const std::string& workspaceID) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return false;
    const auto pad = controller_.padController(main->padID);
    return pad && !pad->closed() && pad->isMainPad() && pad->shown();
}

Pad* AppSidebarActions::padWindow(const std::string& padID) {
    if (padID.empty() || !windows_) return nullptr;
    return windows_(padID);
}

SidebarActions::PanelResult AppSidebarActions::showSettingsPanel(const std::string&, Point, std::function<void()>) {
    // No settings panel exists yet.
    return PanelResult::notOpened;
}

bool AppSidebarActions::showMainMenu(Gtk::Widget& anchor, std::function<void()> onClosed) {
    return menu_ && menu_(anchor, std::move(onClosed));
}

void AppSidebarActions::slideOut() { controller_.slideOut(); }

bool AppSidebarActions::settingsPanelShown() { return panel_.shown && panel_.shown(); }

void AppSidebarActions::hideSettingsPanel(bool animated) {
    if (panel_.hide) panel_.hide(animated);
}

} // namespace tav
