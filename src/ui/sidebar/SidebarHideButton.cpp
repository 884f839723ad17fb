/*
 * Slides the pads out on a left click and opens the main menu through the host on a right click.
 * setup fixes the look and installs both handlers, while refreshImage can be called again alone to
 * fetch the current arrow.
 */
#include "ui/sidebar/SidebarHideButton.hpp"

#include "pads/WorkspaceSlides.hpp"
#include "platform/Localization.hpp"
#include "recipes/IconStore.hpp"
#include "ui/sidebar/SettingsPanel.hpp"
#include "ui/sidebar/SidebarActions.hpp"
#include "ui/sidebar/SidebarHost.hpp"

namespace tav {

SidebarHideButton::SidebarHideButton(SidebarHost& sidebar) : sidebar_(sidebar) {}

void SidebarHideButton::setup(double frameSide, double inset) {
    setFrame({0, 0, frameSide, frameSide});
    set_tooltip_text(localized("Hide"));
    setMomentary(true);
    setTitle("");
    refreshImage();
    setImagePosition(ImagePosition::imageOverlaps);
    setIconInset(1.65 * inset);
    setIconShouldResize(true);
    setButtonColor(Rgba::clear());
    setButtonActiveColor(Rgba::clear());
    onLeftClick = [this](FlatButton&, GdkEvent*) { hidePad(); };
    onRightClick = [this](FlatButton& button, GdkEvent*) { sidebar_.showSidebarMainMenu(button); };
}

void SidebarHideButton::refreshImage() {
    // When there is no arrow, or it yields no image, the button keeps the image it had.
    if (const auto arrow = sidebar_.icons().hideArrowIcon())
        if (auto image = Image::fromPixbuf(arrow->gobj())) setImage(std::move(image));
}

void SidebarHideButton::hidePad() {
    const SidebarActions& actions = sidebar_.actions();
    // The panel is told to fade before the slide begins, so it is not left up beside pads that are
    // going away.
    if (actions.settingsPanel.settingsPanelShown()) actions.settingsPanel.hideSettingsPanel(true);
    actions.slides.slideOut();
}

} // namespace tav
