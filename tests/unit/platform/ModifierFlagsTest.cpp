// GDK modifier state to Carbon masks and mac event flags, case by case as X delivers it (Super as Mod4,
// NumLock as Mod2, CapsLock as Lock).
#include "platform/ModifierFlags.hpp"

#include <gtest/gtest.h>

using tav::ModifierFlags;

namespace {

GdkModifierType state(unsigned bits) { return static_cast<GdkModifierType>(bits); }

} // namespace

struct StateCase {
    const char* name;
    unsigned gdkState;
    uint32_t carbon;
};

class GdkStateToCarbon : public testing::TestWithParam<StateCase> {};

TEST_P(GdkStateToCarbon, KeepsOnlyTheFourModifiers) {
    EXPECT_EQ(ModifierFlags::carbonMask(state(GetParam().gdkState)), GetParam().carbon);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GdkStateToCarbon,
    testing::Values(StateCase{"CtrlIsCommand", GDK_CONTROL_MASK, 0x100}, StateCase{"Shift", GDK_SHIFT_MASK, 0x200},
                    StateCase{"AltIsOption", GDK_MOD1_MASK, 0x800},
                    StateCase{"RawSuperIsControl", GDK_MOD4_MASK, 0x1000},
                    StateCase{"ResolvedSuperWithHyper", GDK_SUPER_MASK | GDK_MOD4_MASK | GDK_HYPER_MASK, 0x1000},
                    StateCase{"NumLockNeverCounts", GDK_MOD2_MASK, 0},
                    StateCase{"CapsLockIsNoModifier", GDK_LOCK_MASK, 0},
                    StateCase{"CtrlWithBothLocks", GDK_CONTROL_MASK | GDK_MOD2_MASK | GDK_LOCK_MASK, 0x100},
                    StateCase{"ButtonsIgnored", GDK_BUTTON1_MASK | GDK_SHIFT_MASK, 0x200},
                    StateCase{"AllFour", GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_MOD4_MASK, 0x1B00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModifierFlags, CarbonMaskBackToAcceleratorModifiers) {
    EXPECT_EQ(ModifierFlags::gdkModifiers(0x100), GDK_CONTROL_MASK);
    EXPECT_EQ(ModifierFlags::gdkModifiers(0x1200), state(GDK_SUPER_MASK | GDK_SHIFT_MASK));
    EXPECT_EQ(ModifierFlags::gdkModifiers(0x80), state(0));
    for (uint32_t mask = 0; mask <= 0x1F00; mask += 0x100) {
        const uint32_t known = mask & ModifierFlags::kCarbonModifiers;
        EXPECT_EQ(ModifierFlags::carbonMask(ModifierFlags::gdkModifiers(mask)), known) << mask;
    }
}

struct EventCase {
    const char* name;
    unsigned gdkState;
    unsigned xKeycode;
    uint32_t flags;
};

class EventFlags : public testing::TestWithParam<EventCase> {};

TEST_P(EventFlags, ComeFromModifiersLocksAndThePhysicalKey) {
    EXPECT_EQ(ModifierFlags::eventFlags(state(GetParam().gdkState), GetParam().xKeycode), GetParam().flags);
}

// X keycodes are evdev + 8.
INSTANTIATE_TEST_SUITE_P(
    Table, EventFlags,
    testing::Values(EventCase{"CtrlRightArrow", GDK_CONTROL_MASK, 106 + 8, 0x100000 | 0x200000 | 0x800000},
                    EventCase{"ArrowWithNumLockUnchanged", GDK_MOD2_MASK, 105 + 8, 0x200000 | 0x800000},
                    EventCase{"KeypadEnterIsNumericPadOnly", 0, 96 + 8, 0x200000},
                    EventCase{"KeypadDigitWithNumLock", GDK_MOD2_MASK, 79 + 8, 0x200000},
                    EventCase{"F5IsFunction", 0, 63 + 8, 0x800000},
                    EventCase{"InsertIsHelpAndFunction", 0, 110 + 8, 0x400000 | 0x800000},
                    EventCase{"HomeIsFunction", GDK_SHIFT_MASK, 102 + 8, 0x20000 | 0x800000},
                    EventCase{"CapsLockEscape", GDK_LOCK_MASK, 1 + 8, 0x10000},
                    EventCase{"SuperAloneIsControlOnly", GDK_MOD4_MASK, 15 + 8, 0x40000},
                    EventCase{"PlainLetterWithNumLock", GDK_MOD2_MASK, 30 + 8, 0},
                    EventCase{"KeyWithoutTwin", GDK_MOD1_MASK, 99 + 8, 0x80000}),
    [](const auto& info) { return std::string(info.param.name); });
