#pragma once
// The one place where GDK modifier state meets the stored Carbon masks and the mac event flags the rules test.
// Command is Ctrl, Control is Super, Option is Alt. NumLock never counts; CapsLock only shows as the caps-lock
// event flag, never in a Carbon mask.
#include <gdk/gdk.h>

#include <cstdint>

namespace tav {

class ModifierFlags {
  public:
    // Carbon mask bits, as stored in shortcut combinations.
    static constexpr uint32_t kCarbonCommand = 0x100;
    static constexpr uint32_t kCarbonShift = 0x200;
    static constexpr uint32_t kCarbonOption = 0x800;
    static constexpr uint32_t kCarbonControl = 0x1000;
    static constexpr uint32_t kCarbonModifiers = kCarbonCommand | kCarbonShift | kCarbonOption | kCarbonControl;

    // Mac event flags.
    static constexpr uint32_t kCapsLock = 0x10000;
    static constexpr uint32_t kShift = 0x20000;
    static constexpr uint32_t kControl = 0x40000;
    static constexpr uint32_t kOption = 0x80000;
    static constexpr uint32_t kCommand = 0x100000;
    static constexpr uint32_t kNumericPad = 0x200000;
    static constexpr uint32_t kHelp = 0x400000;
    static constexpr uint32_t kFunction = 0x800000;
    static constexpr uint32_t kDeviceIndependentMask = 0xFFFF0000;

    // Raw event state (Super as MOD4 or SUPER) to a Carbon mask; locks and every other bit are dropped.
    static uint32_t carbonMask(GdkModifierType state);
    // A Carbon mask to GDK modifiers as accelerators spell them (Super as GDK_SUPER_MASK).
    static GdkModifierType gdkModifiers(uint32_t carbonMask);

    // Carbon mask bits to mac event flags, each bit on its own; other bits are ignored.
    static uint32_t macFlags(uint32_t carbonMask);

    // The flags a key event carries: its modifiers, caps lock, and the numeric-pad, function and help flags of
    // the physical key (by X hardware keycode, so NumLock cannot change them).
    static uint32_t eventFlags(GdkModifierType state, unsigned hardwareKeycode);
};

} // namespace tav
