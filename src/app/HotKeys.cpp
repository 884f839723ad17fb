/*
 * Reads key combinations from the preferences, registers them with the hotkey service under a
 * prefix plus workspace id, and turns a press into a slide or a change of workspace. The map of
 * held combinations ties this together: it gains an entry only when the service accepts a
 * registration, and both release and conflict checks go by it. Keys pressed inside a shown pad
 * take a separate path that never touches the service.
 */
#include "app/HotKeys.hpp"

#include "app/AppShell.hpp"
#include "app/PadShortcut.hpp"
#include "app/Slides.hpp"
#include "platform/Log.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"

namespace tav {

HotKeys::HotKeys(Parts parts) : parts_(parts), store_(parts.store), prefs_(parts.prefs) {}

void HotKeys::registerAllHotKeys() {
    // The global shortcut registers first, so it is asked for before any workspace that stores the
    // same combination.
    registerHotKey("");
    for (const auto& [workspaceID, prefs] : store_.workspaceInfos().workspacePrefs)
        registerHotKey(workspaceID);
    parts_.shell.rebuildTrackers();
    parts_.shell.showTrackers();
}

void HotKeys::registerHotKey(const std::string& workspaceID) {
    // The old registration goes before the new combination is read, so a shortcut that was cleared
    // or became invalid ends up released by the early returns below.
    if (workspaceHotKeys_.erase(workspaceID)) parts_.service.unregisterHotKey(hotKeyPrefix + workspaceID);
    std::vector<std::int64_t> combo;
    if (workspaceID.empty())
        combo = prefs_.globalPrefs().shortcutCombo;
    else if (const auto prefs = store_.workspacePrefs(workspaceID))
        combo = prefs->shortcutCombo;
    // A shortcut is exactly two numbers, key then modifiers; any other length, such as an empty
    // list, means none is set.
    if (combo.size() != 2) return;
    // Stored numbers are outside input: one that does not fit is no key rather than another key.
    if (combo[0] < 0 || combo[0] > 0xFFFF || combo[1] < 0 || combo[1] > 0xFFFFFFFF) return;
    const HotKeyCombination combination{int(combo[0]), std::uint32_t(combo[1])};
    if (!HotKeyService::isRegistrable(combination)) return;
    // The callback may outlive this object, so it checks the life token before using `this`.
    const bool registered = parts_.service.registerHotKey(hotKeyPrefix + workspaceID, combination,
                                                          [this, alive = alive_.watch(), workspaceID] {
                                                              if (!alive.ended()) handleHotKey(workspaceID);
                                                          });
    if (registered)
        workspaceHotKeys_[workspaceID] = combination;
    else
        log::warning("The keyboard shortcut of " + (workspaceID.empty() ? std::string("the pads") : workspaceID) +
                     " is taken by another shortcut or program; it stays off");
}

// The entries stay in the map, so a later registerHotKey for the same id unregisters that name
// once more before registering it.
void HotKeys::unregisterAllHotKeys() {
    for (const auto& [workspaceID, combination] : workspaceHotKeys_)
        parts_.service.unregisterHotKey(hotKeyPrefix + workspaceID);
}

void HotKeys::releaseHotKeyOfClosedWorkspace(const std::string& workspaceID) {
    // A workspace that still has preferences keeps its key, and the empty id, the global shortcut,
    // is never released here.
    if (workspaceID.empty() || store_.workspacePrefs(workspaceID)) return;
    if (workspaceHotKeys_.erase(workspaceID)) parts_.service.unregisterHotKey(hotKeyPrefix + workspaceID);
}

// With the pads minimized the key brings them in, first moving to the pointer's screen if the
// preference says so. Otherwise it works as a toggle: the global key or the focused workspace's
// own key slides the pads out, while another workspace's key switches to that one.
void HotKeys::handleHotKey(const std::string& workspaceID) {
    auto& slides = parts_.slides;
    const auto& prefs = prefs_.globalPrefs();
    if (prefs.mainState == PadState::Minimized) {
        if (prefs.multiScreenBehaviorOrDefault() == MultiScreenBehavior::followMouse)
            slides.setCurrMainScreen(parts_.screens.screenUnderMouse());
        if (workspaceID.empty())
            slides.slideInCurrentWorkspace();
        else
            slides.showWorkspace(workspaceID);
        return;
    }
    if (workspaceID.empty() || workspaceID == prefs.currFocusedWorkspace)
        slides.slideOut();
    else
        slides.showWorkspace(workspaceID);
}

bool HotKeys::handlePadShortcut(const PadKeyEvent& event) {
    // Outside the normal state the key is left unused, so the caller can pass it on.
    if (prefs_.globalPrefs().mainState != PadState::Normal) return false;
    auto& slides = parts_.slides;
    const PadShortcut shortcut = padShortcut(event);
    const std::string& focused = prefs_.globalPrefs().currFocusedWorkspace;
    // A move towards the side the pads already occupy slides them out. Otherwise both side bits
    // are cleared before the new one is set, so left and right are never stored together and the
    // other position bits survive.
    auto moveTo = [this, &slides](std::int64_t side) {
        const auto position = prefs_.globalPrefs().mainPosition.rawValue;
        if (position & side) {
            slides.slideOut();
            return;
        }
        prefs_.setMainPosition(PadPosition((position & ~(PadPosition::left | PadPosition::right)) | side));
        slides.slideInCurrentWorkspace();
    };
    switch (shortcut.kind) {
    case PadShortcut::Kind::none:
        return false;
    case PadShortcut::Kind::workspaceNumber:
        slides.showWorkspaceNumber(shortcut.number);
        break;
    case PadShortcut::Kind::indexPage:
        slides.showWorkspace(kIndexPageID);
        break;
    case PadShortcut::Kind::nextWorkspace:
        slides.showWorkspace(slides.nextWorkspace(focused));
        break;
    case PadShortcut::Kind::previousWorkspace:
        slides.showWorkspace(slides.previousWorkspace(focused));
        break;
    case PadShortcut::Kind::moveRight:
        moveTo(PadPosition::right);
        break;
    case PadShortcut::Kind::moveLeft:
        moveTo(PadPosition::left);
        break;
    }
    return true;
}

HotKeyConflict HotKeys::hotKeyConflict(const std::string& workspaceID, HotKeyCombination combination) const {
    // The id's own entry is skipped, so choosing its present combination again does not count as a
    // clash with ourselves. The service is asked only once our own map shows no other holder.
    for (const auto& [id, held] : workspaceHotKeys_)
        if (id != workspaceID && held == combination) return HotKeyConflict::heldByUs;
    return parts_.service.isAvailable(combination) ? HotKeyConflict::none : HotKeyConflict::heldElsewhere;
}

} // namespace tav
