#include "app/AppMenus.hpp"

#include "controls/MenuPopup.hpp"
#include "ui/MainMenu.hpp"

namespace tav {

AppMenus::AppMenus(AppController& controller, AppShell& shell, DataStore& store, Scheduler& scheduler,
                   Relauncher& relauncher, AppMenuActions::Hooks hooks)
    : actions_(controller, shell, store, std::move(hooks)),
      model_(store, actions_, scheduler, relauncher, launchAtLogin_) {}

bool AppMenus::popUp(bool includeToggle, std::function<void()> closed) {
    return MenuPopup::popUpAtPointer(MainMenu::build(model_, includeToggle), std::move(closed));
}

} // namespace tav
