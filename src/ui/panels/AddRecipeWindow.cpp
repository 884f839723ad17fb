/*
 * Gives the shared panel window its title, rounded corners and resizing.
 */
#include "ui/panels/AddRecipeWindow.hpp"

#include "platform/Localization.hpp"

namespace tav {

AddRecipeWindow::AddRecipeWindow() : PanelWindow(localized("Favourite"), kCornerRadius, PanelFill::rounded) {
    set_resizable(true);
}

} // namespace tav
