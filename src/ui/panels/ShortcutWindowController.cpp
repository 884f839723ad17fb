/*
 * Runs the shortcut window through three states: closed, shown and fading. show() lets the hot
 * keys go and loads the stored combination into the recorder, keyDown() changes the recorder
 * alone, and hide(true) writes its value back to the preferences or the workspace. windowShown_
 * stays set until the fade ends, while fading_ shuts out keys and further calls in between. Each
 * show() that goes ahead is paired with one hide(), which takes the hot keys again.
 */
#include "ui/panels/ShortcutWindowController.hpp"

#include "platform/Localization.hpp"
#include "platform/ModifierFlags.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"

#include <algorithm>

namespace tav {

namespace {

// Only a pair whose key the table knows and whose modifiers make a shortcut shows in the recorder.
std::optional<HotKeyCombination> shortcutOf(const std::vector<std::int64_t>& combo) {
    // The pair is key code, then modifier mask. The ranges are tested before the casts below,
    // which could otherwise cut a bad number down to a valid one.
    if (combo.size() != 2 || combo[0] < 0 || combo[0] > 0xFFFF || combo[1] < 0 || combo[1] > 0xFFFFFFFF)
        return std::nullopt;
    const HotKeyCombination combination{int(combo[0]), std::uint32_t(combo[1])};
    if (!HotKeyService::isRegistrable(combination)) return std::nullopt;
    return combination;
}

} // namespace

ShortcutWindowController::ShortcutWindowController(DataStore& store, GlobalPrefsStore& prefs, ShortcutHotKeys& hotKeys,
                                                   std::unique_ptr<ShortcutWindowView> window)
    : store_(store),
      prefs_(prefs),
      hotKeys_(hotKeys),
      window_(std::move(window)) {
    window_->setEvents(this);
}

// The window holds a bare pointer to this controller, so it is cleared while the window still
// exists.
ShortcutWindowController::~ShortcutWindowController() { window_->setEvents(nullptr); }

// A 1920 by 1080 screen at the origin gives a 200 square at (860, 440); one 220 wide gives a width
// of 170 with 25 left on each side.
Rect ShortcutWindowController::frameOn(const Rect& screen) {
    const double width = std::min(screen.width - 50, 200.0);
    const double height = std::min(screen.height - 50, 200.0);
    return {screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2, width, height};
}

std::string ShortcutWindowController::refusalText(HotKeyConflict conflict) {
    switch (conflict) {
    case HotKeyConflict::heldByUs:
        return localized("Already used by another Tavloren shortcut");
    case HotKeyConflict::heldElsewhere:
        return localized("Already used by another program");
    case HotKeyConflict::none:
        break;
    }
    return {};
}

void ShortcutWindowController::show(const std::string& workspaceID) {
    if (fading_ || windowShown_) return;
    workspaceID_ = workspaceID;
    hotKeys_.unregisterAllHotKeys();
    std::vector<std::int64_t> combo;
    if (workspaceID.empty())
        combo = prefs_.globalPrefs().shortcutCombo;
    else if (const auto prefs = store_.workspacePrefs(workspaceID))
        combo = prefs->shortcutCombo;
    // Set before the window calls, because keyDown() and hide() ignore whatever arrives while it
    // is false.
    windowShown_ = true;
    const auto screen = window_->mainScreenFrame();
    // A shortcut that is no valid combination shows as none, so another workspace's never carries over.
    window_->setRecorderValue(shortcutOf(combo));
    window_->showMessage("");
    window_->beginRecording();
    window_->present(screen ? frameOn(*screen) : Rect{});
}

void ShortcutWindowController::hide(bool save) {
    if (!windowShown_ || fading_) return;
    // Set first, so a loss of focus during the steps below cannot enter hide() again and save
    // twice.
    fading_ = true;
    if (save) {
        std::vector<std::int64_t> combo;
        // An empty recorder stores an empty list, which is how a shortcut is removed.
        if (const auto value = window_->recorderValue()) combo = {value->keyCode, value->carbonModifiers};
        if (workspaceID_.empty()) {
            prefs_.setShortcutCombo(combo);
        } else {
            store_.setWorkspaceShortcut(workspaceID_, combo);
        }
    }
    // Comes after the save, so the new combination is already stored when the hot keys are taken
    // again.
    hotKeys_.registerAllHotKeys();
    window_->endRecording();
    window_->fadeOut([this, alive = alive_.watch()] {
        // The fade may end after the controller is gone, so this test must precede any use of its
        // members.
        if (alive.ended()) return;
        fading_ = false;
        windowShown_ = false;
    });
}

void ShortcutWindowController::keyDown(const ShortcutKey& key) {
    if (!windowShown_ || fading_) return;
    // Any flag from bit 16 up counts as a modifier: Caps Lock, the numeric pad and the function keys too.
    if (key.flags & ModifierFlags::kDeviceIndependentMask) {
        record(key);
        return;
    }
    // The first Escape clears a held combination and keeps recording; with nothing held, Escape
    // closes the window and saves that emptiness.
    if (key.keyName == "escape") {
        if (window_->recorderValue()) {
            window_->setRecorderValue(std::nullopt);
            window_->showMessage("");
            window_->beginRecording();
        } else {
            hide(true);
        }
    } else if (key.keyName == "return") {
        hide(true);
    }
}

// Tries a key press as the new combination. A key without a code or an unregistrable pair changes
// neither value nor message, and a conflict changes the message alone.
void ShortcutWindowController::record(const ShortcutKey& key) {
    window_->beginRecording();
    if (!key.macKeyCode) return;
    const HotKeyCombination combination{*key.macKeyCode, ModifierFlags::carbonMaskFromMacFlags(key.flags)};
    if (!HotKeyService::isRegistrable(combination)) return;
    const HotKeyConflict conflict = hotKeys_.hotKeyConflict(workspaceID_, combination);
    if (conflict != HotKeyConflict::none) {
        window_->showMessage(refusalText(conflict));
        return;
    }
    // Removes the refusal that an earlier attempt may have left.
    window_->showMessage("");
    window_->setRecorderValue(combination);
}

} // namespace tav
