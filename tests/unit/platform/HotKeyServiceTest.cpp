// Which stored combinations the hotkey service can build at all.
#include "platform/HotKeyService.hpp"

#include <gtest/gtest.h>

using tav::HotKeyCombination;
using tav::HotKeyService;

struct ComboCase {
    const char* name;
    HotKeyCombination combination;
    bool registrable;
};

class HotKeyCombinations : public testing::TestWithParam<ComboCase> {};

// Two conditions are tested together: the key code must be known, and at least one known modifier
// bit must be set unless the key is an F key.
TEST_P(HotKeyCombinations, NeedAKnownKeyAndAModifierUnlessAnFKey) {
    EXPECT_EQ(HotKeyService::isRegistrable(GetParam().combination), GetParam().registrable);
}

// Most refused rows break just one condition. 0x80 and 0x400 are not zero and still count as no
// modifier, so comparing the bits with zero would not do. Codes 52 and 70000 come with the valid
// bit 0x100, so only the key can be the reason.
INSTANTIATE_TEST_SUITE_P(Table, HotKeyCombinations,
                         testing::Values(ComboCase{"CommandOptionK", {40, 0x900}, true},
                                         ComboCase{"ControlTab", {48, 0x1000}, true},
                                         ComboCase{"ShiftA", {0, 0x200}, true}, ComboCase{"F5Alone", {96, 0}, true},
                                         ComboCase{"PlainLetter", {0, 0}, false},
                                         ComboCase{"OnlyUnknownBits", {0, 0x80}, false},
                                         ComboCase{"CapsLockBitIsNoModifier", {0, 0x400}, false},
                                         ComboCase{"UnknownKeyCode", {52, 0x100}, false},
                                         ComboCase{"OutOfRangeKeyCode", {70000, 0x100}, false}),
                         [](const auto& info) { return std::string(info.param.name); });
