#include "app/AppMenus.hpp"

#include "app/ClickOutsideMonitor.hpp"
#include "controls/MenuPopup.hpp"
#include "ui/menus/MainMenu.hpp"

namespace tav {

AppMenus::AppMenus(AppMenuModel::Parts parts, ClickOutsideMonitor& monitor)
    : model_(std::move(parts)),
      monitor_(monitor) {}

bool AppMenus::popUp(bool includeToggle, std::function<void()> closed, MenuPlacement placement) {
    // The click that closes the menu lands outside the pads; it must not slide them out as well. Its raw
    // events come over another X connection and may be read after the menu has gone, so the pause outlasts
    // the menu a little.
    monitor_.pause(-1);
    return MenuPopup::popUp(MainMenu::build(model_, includeToggle), placement, [this, closed = std::move(closed)] {
        if (closed) closed();
        monitor_.pause(closingPauseSeconds);
    });
}

} // namespace tav
