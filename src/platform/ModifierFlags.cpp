/*
 * Translates modifier state between GDK, a carbon mask and mac event flags, with the carbon mask
 * as the middle form. Control on this side stands for Command on the other, and Super for Control,
 * in both directions. Event flags take the modifiers through that mask, then add what depends on
 * Caps Lock and on the key itself.
 */
#include "platform/ModifierFlags.hpp"

#include "platform/MacKeyCodes.hpp"

#include <array>

namespace tav {

namespace {

struct Pair {
    uint32_t carbon;
    uint32_t mac;
};

// Bits outside these four pairs are dropped by macFlags.
constexpr std::array kCarbonToMac = {
    Pair{ModifierFlags::kCarbonCommand, ModifierFlags::kCommand},
    Pair{ModifierFlags::kCarbonShift, ModifierFlags::kShift},
    Pair{ModifierFlags::kCarbonOption, ModifierFlags::kOption},
    Pair{ModifierFlags::kCarbonControl, ModifierFlags::kControl},
};

} // namespace

uint32_t ModifierFlags::carbonMask(GdkModifierType state) {
    uint32_t mask = 0;
    if (state & GDK_CONTROL_MASK) mask |= kCarbonCommand;
    if (state & GDK_SHIFT_MASK) mask |= kCarbonShift;
    if (state & GDK_MOD1_MASK) mask |= kCarbonOption;
    // Raw X state carries Super only as Mod4; the virtual SUPER bit appears once GDK resolved it. HYPER shares
    // Mod4 on common keymaps, so it is not read.
    if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) mask |= kCarbonControl;
    return mask;
}

// Super comes back as the virtual bit alone, so a state that held only MOD4 does not return
// unchanged from a round trip through carbonMask.
GdkModifierType ModifierFlags::gdkModifiers(uint32_t carbonMask) {
    unsigned state = 0;
    if (carbonMask & kCarbonCommand) state |= GDK_CONTROL_MASK;
    if (carbonMask & kCarbonShift) state |= GDK_SHIFT_MASK;
    if (carbonMask & kCarbonOption) state |= GDK_MOD1_MASK;
    if (carbonMask & kCarbonControl) state |= GDK_SUPER_MASK;
    return static_cast<GdkModifierType>(state);
}

uint32_t ModifierFlags::macFlags(uint32_t carbonMask) {
    uint32_t flags = 0;
    for (const auto& pair : kCarbonToMac)
        if (carbonMask & pair.carbon) flags |= pair.mac;
    return flags;
}

uint32_t ModifierFlags::eventFlags(GdkModifierType state, unsigned hardwareKeycode) {
    uint32_t flags = macFlags(carbonMask(state));
    // Read from the GDK state because carbonMask does not carry the lock bit.
    if (state & GDK_LOCK_MASK) flags |= kCapsLock;
    // X keycode 113 is evdev 105, mac 123, the left arrow, which adds kNumericPad and kFunction. A
    // keycode without a row adds nothing.
    if (auto mac = MacKeyCodes::macKeyCodeForXKeycode(hardwareKeycode)) {
        if (MacKeyCodes::isNumericPadKey(*mac)) flags |= kNumericPad;
        if (MacKeyCodes::hasFunctionFlag(*mac)) flags |= kFunction;
        if (MacKeyCodes::isHelpKey(*mac)) flags |= kHelp;
    }
    return flags;
}

} // namespace tav
