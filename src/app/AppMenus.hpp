#pragma once
// The application menu's owner: its actions, its model and the login item, and the pop-ups of the status
// item's menu and the side strip's menu. While one is up, clicks outside the pads only close it.
#include "app/AppMenuActions.hpp"
#include "controls/MenuPlacement.hpp"
#include "platform/LaunchAtLoginController.hpp"
#include "ui/menus/AppMenuModel.hpp"
#include "ui/sidebar/SidebarMainMenu.hpp"

#include <functional>

namespace tav {

class ClickOutsideMonitor;
class Relauncher;
class Scheduler;

class AppMenus final : public SidebarMainMenu {
  public:
    static constexpr double closingPauseSeconds = 0.5;

    AppMenus(AppController& controller, AppShell& shell, DataStore& store, Scheduler& scheduler, Relauncher& relauncher,
             ClickOutsideMonitor& monitor, AppUpdateController& updates, AboutPanel& about,
             AppMenuActions::Hooks hooks);

    // False when nothing was shown (`closed` has then run).
    bool popUp(bool includeToggle, std::function<void()> closed = nullptr,
               MenuPlacement placement = MenuPlacement::atPointer());
    AppMenuModel& model() { return model_; }
    // From the sidebar: at the pointer, without the slide toggle.
    bool showMainMenu(Gtk::Widget&, std::function<void()> onClosed) override {
        return popUp(false, std::move(onClosed));
    }

  private:
    AppMenuActions actions_;
    LaunchAtLoginController launchAtLogin_;
    AppMenuModel model_;
    ClickOutsideMonitor& monitor_;
};

} // namespace tav
