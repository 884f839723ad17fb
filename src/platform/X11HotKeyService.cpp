#include "platform/X11HotKeyService.hpp"

#include "platform/Log.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/Scheduler.hpp"
#include "platform/X11EventConnection.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

namespace tav {

namespace {
constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
} // namespace

X11HotKeyService::X11HotKeyService(X11EventConnection& connection) : connection_(connection) {
    Display* display = connection_.display();
    if (!display) {
        log::warning("No X display for keyboard shortcuts; they stay off");
        return;
    }
    // Held keys then repeat as presses alone, so one physical press is recognised by its single release.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    if (!detectable) log::warning("The X server cannot tell repeated keys apart; a held shortcut fires again");
    altMask_ = XkbKeysymToModifiers(display, XK_Alt_L);
    superMask_ = XkbKeysymToModifiers(display, XK_Super_L);
    numLockMask_ = XkbKeysymToModifiers(display, XK_Num_Lock);
    listener_ = connection_.addListener([this](const XEvent& event) { handleEvent(event); });
}

X11HotKeyService::~X11HotKeyService() {
    alive_.end();
    if (listener_) connection_.removeListener(listener_);
    if (!connection_.isOpen()) return;
    for (const auto& entry : entries_)
        ungrab(entry.keycode, entry.modifiers);
}

std::optional<unsigned> X11HotKeyService::xModifiers(uint32_t carbonMask) const {
    unsigned modifiers = 0;
    if (carbonMask & ModifierFlags::kCarbonCommand) modifiers |= ControlMask;
    if (carbonMask & ModifierFlags::kCarbonShift) modifiers |= ShiftMask;
    if (carbonMask & ModifierFlags::kCarbonOption) {
        if (!altMask_) return std::nullopt;
        modifiers |= altMask_;
    }
    if (carbonMask & ModifierFlags::kCarbonControl) {
        if (!superMask_) return std::nullopt;
        modifiers |= superMask_;
    }
    return modifiers;
}

std::optional<std::pair<unsigned, unsigned>> X11HotKeyService::grabbable(HotKeyCombination combination) const {
    if (!connection_.isOpen() || !isRegistrable(combination)) return std::nullopt;
    const auto keycode = MacKeyCodes::xKeycode(combination.keyCode);
    const auto modifiers = xModifiers(combination.carbonModifiers);
    if (!keycode || !modifiers) return std::nullopt;
    // The server accepts a second grab from the same client silently, so our own hotkeys are checked here.
    const bool ours = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.keycode == *keycode && entry.modifiers == *modifiers;
    });
    if (ours) return std::nullopt;
    return std::pair{*keycode, *modifiers};
}

// XGrabKey reports a grab held by another client only as an asynchronous BadAccess, which the trap waits for.
bool X11HotKeyService::grab(unsigned keycode, unsigned modifiers) {
    Display* display = connection_.display();
    const Window root = connection_.rootWindow();
    const std::array<unsigned, 4> locks = {0u, LockMask, numLockMask_, LockMask | numLockMask_};
    const bool granted = connection_.withErrorsTrapped([&] {
        for (unsigned lock : locks)
            XGrabKey(display, static_cast<int>(keycode), modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
    });
    // All or nothing: the variants that did succeed must not linger.
    if (!granted) ungrab(keycode, modifiers);
    return granted;
}

void X11HotKeyService::ungrab(unsigned keycode, unsigned modifiers) {
    Display* display = connection_.display();
    const Window root = connection_.rootWindow();
    connection_.withErrorsTrapped([&] {
        for (unsigned lock : {0u, static_cast<unsigned>(LockMask), numLockMask_, LockMask | numLockMask_})
            XUngrabKey(display, static_cast<int>(keycode), modifiers | lock, root);
    });
}

bool X11HotKeyService::registerHotKey(const std::string& identifier, HotKeyCombination combination,
                                      std::function<void()> handler) {
    unregisterHotKey(identifier);
    const auto key = grabbable(combination);
    if (!key || !grab(key->first, key->second)) return false;
    entries_.push_back(Entry{identifier, key->first, key->second, std::move(handler)});
    return true;
}

bool X11HotKeyService::isAvailable(HotKeyCombination combination) {
    const auto key = grabbable(combination);
    if (!key || !grab(key->first, key->second)) return false;
    ungrab(key->first, key->second);
    return true;
}

void X11HotKeyService::unregisterHotKey(const std::string& identifier) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.identifier == identifier; });
    if (it == entries_.end()) return;
    ungrab(it->keycode, it->modifiers);
    // Its release may never reach us now; a later hotkey on this key must not wait for it.
    if (heldKeycode_ == it->keycode) heldKeycode_.reset();
    entries_.erase(it);
}

void X11HotKeyService::handleEvent(const XEvent& event) {
    if (event.type == KeyRelease) {
        if (heldKeycode_ == event.xkey.keycode) heldKeycode_.reset();
        return;
    }
    if (event.type != KeyPress) return;
    // A held key repeats its press; only the first one of a physical press counts.
    if (heldKeycode_ == event.xkey.keycode) return;
    const unsigned modifiers = event.xkey.state & kRelevantModifiers & ~numLockMask_;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.keycode == event.xkey.keycode && entry.modifiers == modifiers;
    });
    if (it == entries_.end()) return;
    heldKeycode_ = event.xkey.keycode;
    lastEventTime_ = static_cast<uint32_t>(event.xkey.time);
    // Run from its own turn of the loop, so a handler may register or unregister hotkeys freely.
    const LifeToken::Watch alive = alive_.watch();
    MainLoopScheduler::shared().post([this, alive, identifier = it->identifier] {
        if (alive.ended()) return;
        auto entry =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.identifier == identifier; });
        if (entry == entries_.end()) return;
        auto handler = entry->handler;
        if (handler) handler();
    });
}

} // namespace tav
