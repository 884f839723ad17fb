/*
 * Sets up the sidebar's gear button, whose clicks ask the sidebar for its main menu and whose
 * image follows the theme.
 */
#include "ui/sidebar/SidebarSettingsButton.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"
#include "platform/Resources.hpp"
#include "ui/sidebar/SidebarHost.hpp"

namespace tav {

SidebarSettingsButton::SidebarSettingsButton(SidebarHost& sidebar)
    : sidebar_(sidebar),
      gear_(Image::fromFile(resources::path("images/SettingsIcon.png"))) {}

void SidebarSettingsButton::setup(double frameSide, double inset) {
    setFrame({0, 0, frameSide, frameSide});
    set_tooltip_text(localized("Settings"));
    setMomentary(true);
    setTitle("");
    refreshImage();
    setImagePosition(ImagePosition::imageOverlaps);
    // Half of the given inset goes to the icon: 6 gives 3.
    setIconInset(0.5 * inset);
    setIconShouldResize(true);
    setButtonColor(Rgba::clear());
    setButtonActiveColor(Rgba::clear());
    onLeftClick = [this](FlatButton& button, GdkEvent*) { sidebar_.showSidebarMainMenu(button); };
    onRightClick = [this](FlatButton& button, GdkEvent*) { sidebar_.showSidebarMainMenu(button); };
}

void SidebarSettingsButton::refreshImage() {
    // Without a loaded gear file the button keeps whatever image it has.
    if (!gear_) return;
    // gear_ stays as loaded, so repeated refreshes never invert an inverted picture.
    setImage(isDarkTheme() ? invertedImage(*gear_) : *gear_);
}

} // namespace tav
