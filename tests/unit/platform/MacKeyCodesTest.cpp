// The fixed key-position table: every stored code reaches its physical key and comes back, and the key-kind
// sets that feed the event flags hold exactly the keys they should.
#include "platform/MacKeyCodes.hpp"

#include <gtest/gtest.h>

#include <set>

using tav::MacKeyCodes;

TEST(MacKeyCodes, EveryCodeRoundTripsThroughItsPhysicalKey) {
    std::set<int> macCodes, evdevCodes;
    for (std::size_t i = 0; i < MacKeyCodes::count(); ++i) {
        const int mac = MacKeyCodes::macKeyCodeAt(i);
        const auto evdev = MacKeyCodes::evdevCode(mac);
        ASSERT_TRUE(evdev) << mac;
        EXPECT_EQ(MacKeyCodes::macKeyCode(*evdev), mac) << "evdev " << *evdev;
        EXPECT_EQ(MacKeyCodes::macKeyCodeForXKeycode(*MacKeyCodes::xKeycode(mac)), mac);
        EXPECT_FALSE(MacKeyCodes::usName(mac).empty()) << mac;
        EXPECT_TRUE(macCodes.insert(mac).second) << "mac code twice: " << mac;
        EXPECT_TRUE(evdevCodes.insert(*evdev).second) << "evdev code twice: " << *evdev;
    }
    EXPECT_EQ(MacKeyCodes::count(), 105u);
}

struct Position {
    const char* key;
    int mac;
    int evdev;
    const char* usName;
    const char* usCharacter;
};

class MacKeyCodePositions : public testing::TestWithParam<Position> {};

TEST_P(MacKeyCodePositions, MapToThePhysicalKeyAndItsUsName) {
    const auto& p = GetParam();
    EXPECT_EQ(MacKeyCodes::evdevCode(p.mac), p.evdev);
    EXPECT_EQ(MacKeyCodes::xKeycode(p.mac), static_cast<unsigned>(p.evdev + 8));
    EXPECT_EQ(MacKeyCodes::usName(p.mac), p.usName);
    EXPECT_EQ(MacKeyCodes::usCharacter(p.mac), p.usCharacter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacKeyCodePositions,
    testing::Values(Position{"A", 0, 30, "a", "a"}, Position{"Q", 12, 16, "q", "q"},
                    Position{"Five", 23, 6, "five", "5"}, Position{"Six", 22, 7, "six", "6"},
                    Position{"Grave", 50, 41, "grave", "`"}, Position{"LeftBracket", 33, 26, "leftBracket", "["},
                    Position{"IsoSection", 10, 86, "section", "\u00a7"}, Position{"Tab", 48, 15, "tab", ""},
                    Position{"KeypadClear", 71, 69, "keypadClear", ""},
                    Position{"KeypadEquals", 81, 117, "keypadEquals", "="}, Position{"F11", 103, 87, "f11", ""},
                    Position{"F20", 90, 190, "f20", ""}, Position{"Help", 114, 110, "help", ""},
                    Position{"ContextMenu", 110, 127, "contextMenu", ""}),
    [](const auto& info) { return std::string(info.param.key); });

TEST(MacKeyCodes, KeysWithoutATwinHaveNoCode) {
    EXPECT_FALSE(MacKeyCodes::evdevCode(52)); // a gap in the mac codes
    EXPECT_FALSE(MacKeyCodes::evdevCode(128));
    EXPECT_FALSE(MacKeyCodes::evdevCode(-1));
    EXPECT_FALSE(MacKeyCodes::macKeyCode(99)); // PrintScreen
    EXPECT_FALSE(MacKeyCodes::macKeyCode(42)); // left Shift: modifiers are never a recorded key
    EXPECT_FALSE(MacKeyCodes::macKeyCodeForXKeycode(3));
    EXPECT_FALSE(MacKeyCodes::macKeyCodeForXKeycode(300));
    EXPECT_EQ(MacKeyCodes::macKeyCode(138), 114); // KEY_HELP reads as Help/Insert
}

TEST(MacKeyCodes, KeyKindsFollowThePhysicalKey) {
    for (int f : {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64, 79, 80, 90}) {
        EXPECT_TRUE(MacKeyCodes::isFunctionKey(f)) << f;
        EXPECT_TRUE(MacKeyCodes::hasFunctionFlag(f)) << f;
        EXPECT_FALSE(MacKeyCodes::isNumericPadKey(f)) << f;
    }
    for (int arrow : {123, 124, 125, 126}) {
        EXPECT_TRUE(MacKeyCodes::isNumericPadKey(arrow)) << arrow;
        EXPECT_TRUE(MacKeyCodes::hasFunctionFlag(arrow)) << arrow;
        EXPECT_FALSE(MacKeyCodes::isFunctionKey(arrow)) << arrow;
    }
    EXPECT_TRUE(MacKeyCodes::isNumericPadKey(76));
    EXPECT_FALSE(MacKeyCodes::hasFunctionFlag(76));
    EXPECT_TRUE(MacKeyCodes::isHelpKey(114));
    EXPECT_FALSE(MacKeyCodes::isHelpKey(115));
    EXPECT_FALSE(MacKeyCodes::hasFunctionFlag(0) || MacKeyCodes::isNumericPadKey(0));
}
