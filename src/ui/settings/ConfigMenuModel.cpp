/*
 * Supplies the contents of the settings panel and carries out its controls. setup remembers the
 * workspace and reads its state from the store; after that, each control writes to the store or
 * calls one of the seams, and returns an effect telling the panel what to change or whether to
 * close. Before setup there is no workspace, and the actions leave the store and the seams alone.
 */
#include "ui/settings/ConfigMenuModel.hpp"

#include "pads/PadWorkspaces.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/Localization.hpp"
#include "state/DataStore.hpp"
#include "ui/panels/ShortcutWindowOpener.hpp"

namespace tav {

ConfigMenuModel::ConfigMenuModel(DataStore& store, const ConfigMenuSeams& seams, Tooltip tooltip)
    : store_(store),
      seams_(seams),
      tooltip_(std::move(tooltip)) {}

std::vector<std::string> ConfigMenuModel::splitTooltip(const std::string& text) {
    // Leading line breaks are skipped and only the next one splits: "\nMail\n3 unread\nnow" gives
    // "Mail" and "3 unread\nnow".
    const auto start = text.find_first_not_of('\n');
    if (start == std::string::npos) return {};
    const auto cut = text.find('\n', start);
    if (cut == std::string::npos) return {text.substr(start)};
    std::vector<std::string> pieces{text.substr(start, cut - start)};
    // A break at the very end adds no empty second piece, so "Mail\n" gives just "Mail".
    if (cut + 1 < text.size()) pieces.push_back(text.substr(cut + 1));
    return pieces;
}

std::string ConfigMenuModel::notificationTooltip(bool badgeOnly) {
    // The argument has the opposite sense to the label: badgeOnly true reads as Off.
    return localized(badgeOnly ? "Notification: Off" : "Notification: On");
}

std::string ConfigMenuModel::privateModeTooltip(bool privateMode) {
    return localized(privateMode ? "Private Mode: On" : "Private Mode: Off");
}

ConfigMenuState ConfigMenuModel::setup(const std::string& workspaceID) {
    workspaceID_ = workspaceID;
    domainID_ = store_.domainID(workspaceID);

    ConfigMenuState state;
    const std::string text = tooltip_ ? tooltip_(workspaceID) : std::string();
    const auto pieces = splitTooltip(text);
    // Text that is empty or holds nothing but line breaks gives no pieces and becomes the title as
    // it is.
    state.title = pieces.empty() ? text : pieces[0];
    state.subtitle = pieces.size() > 1 ? pieces[1] : std::string();

    const auto main = store_.mainPad(workspaceID);
    // A workspace without a main pad, or whose pad has no offloaded value, counts as awake.
    state.awake = !(main && main->offloaded.value_or(false));

    const auto prefs = store_.workspacePrefs(workspaceID);
    // Missing preferences count as badgeOnly false, so notifications then show as on.
    const bool badgeOnly = prefs && prefs->badgeOnly;
    state.notificationOn = !badgeOnly;
    state.notificationTooltip = notificationTooltip(badgeOnly);
    state.privateModeOn = prefs && prefs->privateMode.value_or(false);
    state.privateModeTooltip = privateModeTooltip(state.privateModeOn);
    // Without preferences these switches keep the defaults of ConfigMenuState.
    if (prefs) {
        state.playSound = prefs->playSound;
        state.liveNotification = !prefs->badgeOnly;
        state.mobileMode = prefs->mobileMode;
        state.autoRefresh = prefs->autoRefresh.value_or(false);
    }
    return state;
}

ConfigMenuEffect ConfigMenuModel::padTitleClicked() {
    if (!workspaceID_) return {};
    // A main pad that is already shown is not asked for again, but the panel closes either way.
    if (!seams_.mainPads.isMainPadShown(*workspaceID_)) seams_.slides.showWorkspace(*workspaceID_);
    return {.close = true};
}

ConfigMenuEffect ConfigMenuModel::deleteWorkspace() {
    if (!workspaceID_) return {};
    seams_.workspaces.closeWorkspace(*workspaceID_);
    return {.close = true};
}

ConfigMenuEffect ConfigMenuModel::hibernateWorkspace() {
    if (!workspaceID_) return {};
    // The call toggles and returns the new offloaded state, so awake is its opposite.
    const bool offloaded = seams_.workspaces.setWorkspaceOffloaded(*workspaceID_);
    return {.close = true, .awake = !offloaded};
}

ConfigMenuEffect ConfigMenuModel::soundSwitched(bool on) {
    if (workspaceID_) store_.setPlaySound(*workspaceID_, on);
    return {};
}

ConfigMenuEffect ConfigMenuModel::notificationsSwitched(bool on) {
    // The store keeps the reverse of the switch: turning it on writes badgeOnly false.
    if (workspaceID_) store_.setBadgeOnly(*workspaceID_, !on);
    return {};
}

ConfigMenuEffect ConfigMenuModel::autoRefreshSwitched(bool on) {
    if (workspaceID_) store_.setAutoRefresh(*workspaceID_, on);
    return {};
}

ConfigMenuEffect ConfigMenuModel::runPadAction(MainPadActions::PadAction action) {
    if (workspaceID_) seams_.mainPads.runMainPadAction(*workspaceID_, action);
    return {};
}

ConfigMenuEffect ConfigMenuModel::refreshPad() {
    if (workspaceID_) seams_.mainPads.refreshMainPad(*workspaceID_);
    // Reports awake because a refresh wakes an offloaded pad.
    return {.awake = true};
}

ConfigMenuEffect ConfigMenuModel::toggleNotifications() {
    if (!workspaceID_) return {};
    const auto prefs = store_.workspacePrefs(*workspaceID_);
    const bool old = prefs && prefs->badgeOnly;
    store_.setBadgeOnly(*workspaceID_, !old);
    // The old badgeOnly is also the new notification state: if it was true, false is stored,
    // notificationOn becomes true and the tooltip reads On.
    return {.notificationOn = old, .notificationTooltip = notificationTooltip(!old)};
}

ConfigMenuEffect ConfigMenuModel::togglePrivateMode() {
    if (!workspaceID_) return {};
    const auto prefs = store_.workspacePrefs(*workspaceID_);
    // Missing preferences or an unset value count as off, so the first toggle turns private mode
    // on.
    const bool privateMode = !(prefs && prefs->privateMode.value_or(false));
    store_.setPrivateMode(*workspaceID_, privateMode);
    return {.close = true, .privateModeOn = privateMode};
}

// Asks for no close itself, since the loss of the focus brings that about.
ConfigMenuEffect ConfigMenuModel::editShortcut() {
    // The panel closes once the shortcut window takes the focus from it.
    if (workspaceID_) seams_.shortcutWindow.show(*workspaceID_);
    return {};
}

} // namespace tav
