#pragma once
// The application menu's owner: its model, and the pop-ups of the status item's menu and the side strip's
// menu. While one is up, clicks outside the pads only close it.
#include "controls/MenuPlacement.hpp"
#include "ui/menus/AppMenuModel.hpp"
#include "ui/sidebar/SidebarMainMenu.hpp"

#include <functional>

namespace tav {

class ClickOutsideMonitor;

class AppMenus final : public SidebarMainMenu {
  public:
    static constexpr double closingPauseSeconds = 0.5;

    AppMenus(AppMenuModel::Parts parts, ClickOutsideMonitor& monitor);

    // False when nothing was shown (`closed` has then run).
    bool popUp(bool includeToggle, std::function<void()> closed = nullptr,
               MenuPlacement placement = MenuPlacement::atPointer());
    AppMenuModel& model() { return model_; }
    // From the sidebar: at the pointer, without the slide toggle.
    bool showMainMenu(Gtk::Widget&, std::function<void()> onClosed) override {
        return popUp(false, std::move(onClosed));
    }

  private:
    AppMenuModel model_;
    ClickOutsideMonitor& monitor_;
};

} // namespace tav
