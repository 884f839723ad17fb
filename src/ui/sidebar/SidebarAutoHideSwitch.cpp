/*
 * Draws the pin button from the stored auto slide out preference and writes that preference back
 * on a left click. The store holds the state: setup, refresh and toggle each end by drawing from
 * it again, so what the pin shows follows the stored value. setup also installs the click
 * handlers, and a right click goes to the host for the main menu.
 */
#include "ui/sidebar/SidebarAutoHideSwitch.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"
#include "platform/Resources.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "ui/sidebar/SettingsPanel.hpp"
#include "ui/sidebar/SidebarActions.hpp"
#include "ui/sidebar/SidebarHost.hpp"

namespace tav {

SidebarAutoHideSwitch::SidebarAutoHideSwitch(SidebarHost& sidebar)
    : sidebar_(sidebar),
      pin_(Image::fromFile(resources::path("images/BadgeIcon.png"))) {}

void SidebarAutoHideSwitch::setup(double frameSide, double inset) {
    setFrame({0, 0, frameSide, frameSide});
    setMomentary(false);
    setTitle("");
    if (pin_) setImage(isDarkTheme() ? *pin_ : invertedImage(*pin_));
    setImagePosition(ImagePosition::imageOverlaps);
    setIconInset(inset);
    setIconShouldResize(true);
    applyIconColor();
    setIconActiveColor(colorFromHex(activeIconHex));
    setButtonColor(Rgba::clear());
    setButtonActiveColor(Rgba::clear());
    onLeftClick = [this](FlatButton&, GdkEvent*) { toggle(); };
    onRightClick = [this](FlatButton& button, GdkEvent*) { sidebar_.showSidebarMainMenu(button); };
    showPreference();
}

void SidebarAutoHideSwitch::applyIconColor() { setIconColor(isDarkTheme() ? Rgba::white() : Rgba::black()); }

void SidebarAutoHideSwitch::showPreference() {
    const bool autoSlideOut = sidebar_.prefs().globalPrefs().autoSlideOut;
    // The pin is the inverse of the preference: with autoSlideOut true it is off, while its
    // tooltip reads Auto Slide Out On.
    setOn(!autoSlideOut);
    set_tooltip_text(localized(autoSlideOut ? "Auto Slide Out On" : "Auto Slide Out Off"));
}

void SidebarAutoHideSwitch::refresh() {
    applyIconColor();
    showPreference();
}

void SidebarAutoHideSwitch::toggle() {
    // An open settings panel is sent off with its fade before the preference changes.
    if (SettingsPanel& panel = sidebar_.actions().settingsPanel; panel.settingsPanelShown())
        panel.hideSettingsPanel(true);
    GlobalPrefsStore& prefs = sidebar_.prefs();
    prefs.setAutoSlideOut(!prefs.globalPrefs().autoSlideOut);
    showPreference();
}

} // namespace tav
