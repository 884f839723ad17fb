/*
 * Turns the stored preferences into menu rows and carries out what each row asks. mainMenu() and
 * preferencesMenu() read the preferences when called and return plain entries whose actions call
 * back into this object, so it must outlive the rows. The preference toggles read the stored value
 * again at the click, store the new one and, where another part has to follow, call it directly.
 * Relaunching goes through one timer, shared by the menu row and a confirmed reset.
 */
#include "ui/menus/AppMenuModel.hpp"

#include "ui/menus/AllPads.hpp"
#include "ui/menus/KeyCodeTransformer.hpp"
#include "ui/menus/KeyTransformer.hpp"
#include "ui/menus/LoginItemWarning.hpp"
#include "ui/menus/MenuTexts.hpp"
#include "ui/menus/TrackersAndStatusItem.hpp"
#include "ui/menus/UpdateOffer.hpp"
#include "ui/menus/WebsiteDataClearing.hpp"

#include "pads/WorkspaceSlides.hpp"
#include "platform/LaunchAtLoginController.hpp"
#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Relauncher.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/PadInfo.hpp"
#include "state/StoredDocuments.hpp"
#include "ui/panels/AboutPanel.hpp"
#include "ui/panels/InfoTextWindowController.hpp"
#include "ui/panels/ShortcutWindowController.hpp"

namespace tav {

namespace {

MenuEntry item(const char* key, std::function<void()> action) {
    return MenuEntry{.kind = MenuEntry::Kind::action, .title = localized(key), .action = std::move(action)};
}

MenuEntry check(const char* key, bool checked, std::function<void()> action) {
    return MenuEntry{
        .kind = MenuEntry::Kind::check, .title = localized(key), .checked = checked, .action = std::move(action)};
}

} // namespace

// prefs_ is bound through the member parts_, so parts_ must stay declared before it in the class.
AppMenuModel::AppMenuModel(Parts parts) : parts_(std::move(parts)), prefs_(parts_.prefs) {}

// A combination without exactly two values, such as an empty one, leaves the entry without a key
// label. The mask in combo[1] picks the key string together with the key code and is also
// translated into Cocoa flags.
void AppMenuModel::setKeyEquivalent(MenuEntry& entry, const std::vector<std::int64_t>& combo) {
    if (combo.size() != 2) return;
    entry.keyEquivalent = KeyCodeTransformer::keyString(combo[0], combo[1]);
    entry.keyEquivalentFlags = KeyTransformer::cocoaFlags(static_cast<std::uint32_t>(combo[1]));
}

// The rows come back in display order, with the preferences rows already built inside their entry,
// so both levels show the same moment. A change made later appears only in the next build.
std::vector<MenuEntry> AppMenuModel::mainMenu(bool includeToggle, bool withTriggerView) {
    auto* self = this;
    const GlobalPrefs& prefs = prefs_.globalPrefs();
    std::vector<MenuEntry> rows;
    if (includeToggle) {
        MenuEntry toggle =
            item(prefs.mainState == PadState::Minimized ? "Slide in" : "Slide out", [self] { self->toggleSlide(); });
        setKeyEquivalent(toggle, prefs.shortcutCombo);
        rows.push_back(std::move(toggle));
        // The plus sign stays outside the lookup, so the localization key is just "Add New Space".
        rows.push_back(MenuEntry{.title = "+ " + localized("Add New Space"),
                                 .action = [self] { self->parts_.slides.showWorkspace(kIndexPageID); }});
    }
    rows.push_back(MenuEntry::separator());
    rows.push_back(MenuEntry{.kind = MenuEntry::Kind::submenu,
                             .title = localized("Preferences..."),
                             .submenu = preferencesMenu(withTriggerView)});
    rows.push_back(MenuEntry::separator());
    rows.push_back(item("Relaunch Tavloren", [self] { self->relaunchSoon(); }));
    rows.push_back(item("Quit Tavloren", [self] { self->quit(); }));
    return rows;
}

std::vector<MenuEntry> AppMenuModel::preferencesMenu(bool withTriggerView) {
    auto* self = this;
    const GlobalPrefs& prefs = prefs_.globalPrefs();
    std::vector<MenuEntry> rows;
    if (withTriggerView) {
        rows.push_back(MenuEntry{.kind = MenuEntry::Kind::view, .view = kTriggerPlacementView});
        rows.push_back(MenuEntry::separator());
    }
    // The row shows the current combination as its key label, the same one the slide toggle
    // carries in the main menu.
    MenuEntry shortcut = item("Keyboard Shortcut", [self] { self->parts_.shortcutWindow.show(""); });
    setKeyEquivalent(shortcut, prefs.shortcutCombo);
    rows.push_back(std::move(shortcut));
    rows.push_back(MenuEntry::separator());
    rows.push_back(check("Disable Mouse Slide Triggering", prefs.disableMouseSlideOrDefault(),
                         [self] { self->toggleDisableMouseSlide(); }));
    rows.push_back(check("Auto Slide Out", prefs.autoSlideOut, [self] { self->toggleAutoSlideOut(); }));
    rows.push_back(MenuEntry::separator());
    rows.push_back(check("Hide Status Bar Icon", prefs.hideStatusIcon, [self] { self->toggleHideStatusIcon(); }));
    rows.push_back(check("Start at Login", prefs.launchAtLogin, [self] { self->toggleLaunchAtLogin(); }));
    rows.push_back(check("Auto Mute", prefs.autoMute, [self] { self->toggleAutoMute(); }));
    rows.push_back(
        check("Faster Slide Animation", prefs.fasterSlideOrDefault(), [self] { self->toggleFasterSlide(); }));
    // The setting is an enum shown as a check mark: checked means followMouse, and any other value
    // shows unchecked.
    MenuEntry multiScreen =
        check("Multi-Screen Follow Mouse", prefs.multiScreenBehaviorOrDefault() == MultiScreenBehavior::followMouse,
              [self] { self->toggleMultiScreenFollowMouse(); });
    multiScreen.tooltip = "Tavloren will slide onto the screen that the mouse is currently on";
    rows.push_back(std::move(multiScreen));
    rows.push_back(MenuEntry::separator());
    rows.push_back(item("Clear Cache", [self] { self->clearCache(); }));
    rows.push_back(item("Clear Cookies", [self] { self->clearCookies(); }));
    rows.push_back(item("Reset Tavloren", [self] { self->reset(); }));
    rows.push_back(MenuEntry::separator());
    // Without an update the row remains as a disabled label, so the menu keeps the same number of
    // rows either way.
    if (parts_.updates.hasUpdate()) {
        rows.push_back(item("Install Update Now", [self] { self->installUpdate(); }));
    } else {
        rows.push_back(MenuEntry{.title = localized("No Update"), .enabled = false});
    }
    rows.push_back(item("Keyboard Shortcuts", [self] { self->parts_.infoText.show(kShortcutsText, 350, 250); }));
    rows.push_back(item("Release Notes", [self] { self->parts_.updates.showReleaseNotes(); }));
    rows.push_back(item("About", [self] { self->parts_.about.show(); }));
    return rows;
}

PadTriggerPlace AppMenuModel::shownTriggerPlace() const { return prefs_.globalPrefs().padTriggerPlaceOrDefault(); }

// Compares with the stored field itself, not with the defaulted value that shownTriggerPlace()
// returns.
bool AppMenuModel::chooseTriggerPlace(PadTriggerPlace place) {
    if (prefs_.globalPrefs().padTriggerPlace == place) return false;
    // The store announces it; the pads, the status image, the sidebar and the trackers follow at once.
    prefs_.setPadTriggerPlace(place);
    return true;
}

void AppMenuModel::toggleSlide() {
    // Decided by the state at the time of the click, not by the title shown.
    if (prefs_.globalPrefs().mainState == PadState::Minimized)
        parts_.slides.slideInCurrentWorkspace();
    else
        parts_.slides.slideOut();
}

// Cancelling first means repeated requests end in one relaunch, counted from the last: clicks at 0
// s and 0.3 s relaunch at 0.8 s.
void AppMenuModel::relaunchSoon() {
    relaunch_.cancel();
    relaunch_ = parts_.scheduler.schedule(kRelaunchDelaySeconds, [this] { relaunchNow(); });
}

// Quits only when the relauncher returns true; otherwise this instance keeps running.
void AppMenuModel::relaunchNow() {
    if (parts_.relauncher.relaunch()) parts_.quit();
}

void AppMenuModel::quit() { parts_.quit(); }

// Negates the same defaulted value the check mark is built from, so a click flips what the user
// saw. The preference is stored before the trackers are rebuilt, and they are shown only after
// that.
void AppMenuModel::toggleDisableMouseSlide() {
    prefs_.setDisableMouseSlide(!prefs_.globalPrefs().disableMouseSlideOrDefault());
    parts_.shell.rebuildTrackers();
    parts_.shell.showTrackers();
}

void AppMenuModel::toggleAutoSlideOut() { prefs_.setAutoSlideOut(!prefs_.globalPrefs().autoSlideOut); }

// Storing comes first and the branch reads the new value: hiding waits for a posted task, showing
// happens at once.
void AppMenuModel::toggleHideStatusIcon() {
    prefs_.setHideStatusIcon(!prefs_.globalPrefs().hideStatusIcon);
    // The shell makes or drops the item after the preference stored here.
    if (prefs_.globalPrefs().hideStatusIcon) {
        // Never while the menu's own action runs: the menu may still belong to the item.
        parts_.scheduler.post([this] { parts_.shell.updateStatusItem(); });
    } else {
        // Bringing the item back takes no menu away, so nothing has to wait.
        parts_.shell.updateStatusItem();
    }
}

// Asks for the opposite of the stored preference, then stores what the controller reports. If
// turning it on fails and the entry is still off, the preference stays false and the warning names
// the file and the failure.
void AppMenuModel::toggleLaunchAtLogin() {
    LaunchAtLoginController& launchAtLogin = parts_.launchAtLogin;
    const auto failure = launchAtLogin.setLaunchAtLogin(!prefs_.globalPrefs().launchAtLogin);
    // The check mark shows what the login entry does now, which is not what was asked when it failed.
    prefs_.setLaunchAtLogin(launchAtLogin.launchAtLogin());
    if (failure) parts_.loginItemWarning.loginItemNotChanged(launchAtLogin.filePath(), *failure);
}

// The pads are told after the store, so an update that reads the preference finds the new value.
void AppMenuModel::toggleAutoMute() {
    prefs_.setAutoMute(!prefs_.globalPrefs().autoMute);
    parts_.pads.updateMuteOfAllPads();
}

void AppMenuModel::toggleFasterSlide() { prefs_.setFasterSlide(!prefs_.globalPrefs().fasterSlideOrDefault()); }

// Switches between two values: followMouse becomes followScreen, and anything else becomes
// followMouse.
void AppMenuModel::toggleMultiScreenFollowMouse() {
    prefs_.setMultiScreenBehavior(prefs_.globalPrefs().multiScreenBehaviorOrDefault() ==
                                          MultiScreenBehavior::followMouse
                                      ? MultiScreenBehavior::followScreen
                                      : MultiScreenBehavior::followMouse);
}

void AppMenuModel::clearCache() { parts_.websiteData.cleanWebCache(); }

// The pads reload after the clearing call, so that pages already open are loaded again too.
void AppMenuModel::clearCookies() {
    parts_.websiteData.clearAllCookies();
    parts_.pads.reloadAllPads();
}

Alert AppMenuModel::resetQuestion() {
    namespace t = menu_texts;
    // The order of the buttons is part of the contract with reset(): Cancel has index 0 and Reset
    // index 1, which must match kResetButton.
    return Alert{localized(t::kResetTitle),
                 localized(t::kResetDetail),
                 {localized(t::kResetCancel), localized(t::kResetConfirm)}};
}

void AppMenuModel::reset() {
    // One click in the menu must not take every workspace and sign-in with it.
    parts_.alerts.show(resetQuestion(), [this, alive = alive_.watch()](int button) {
        // Cancel answers 0 and a closed alert -1, so neither resets anything. The token is checked
        // before resetNow() because the answer may come after this object is gone.
        if (button == kResetButton && !alive.ended()) resetNow();
    });
}

// Does the reset without asking, so reset() is the way in from the menu. The removal calls are all
// made before the relaunch is scheduled, and the delay of 0.5 s starts after them.
void AppMenuModel::resetNow() {
    parts_.websiteData.clearAllCookies();
    parts_.websiteData.removeAllWebsiteDataStores();
    parts_.websiteData.cleanWebCache();
    parts_.documents.resetStoredDocuments();
    log::info("Reset: stored documents removed, relaunching");
    relaunchSoon();
}

// Checked again because the row may have been built while an update was offered that is no longer
// there at the click.
void AppMenuModel::installUpdate() {
    if (parts_.updates.hasUpdate()) parts_.updates.installUpdate();
}

} // namespace tav
