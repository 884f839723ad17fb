// Key characters and names read from keymaps compiled by libxkbcommon (no display): Latin layouts show their
// own letters, other scripts fall back to an ASCII-capable group or to US QWERTY.
#include "platform/KeyboardLayout.hpp"

#include <gtest/gtest.h>

using tav::KeyboardLayout;

// One key of one keymap, with the two texts expected for it.
struct LayoutCase {
    const char* name;
    // Comma-separated XKB layout names; each becomes one group of the keymap, in this order.
    const char* layouts;
    // The active group, counted from 0: with "ru,us", 1 is the US layout.
    int group;
    // Names a position on the keyboard, not a letter: 12 gives q on the US layout and a on the
    // French one.
    int macKeyCode;
    const char* character;
    // A letter key is named by the layout's letter, other keys by their position: 18 types & on
    // the French layout but is still called "one".
    const char* keyName;
};

class KeyboardLayoutKeys : public testing::TestWithParam<LayoutCase> {};

TEST_P(KeyboardLayoutKeys, GiveTheLayoutsCharacterAndName) {
    const auto& c = GetParam();
    auto layout = KeyboardLayout::fromNames(c.layouts, "", c.group);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->character(c.macKeyCode), c.character);
    EXPECT_EQ(layout->keyName(c.macKeyCode), c.keyName);
}

// The Cyrillic rows show the order of the fallback. "ru,us" with group 0 active takes n from its
// second group, while "ru" alone has no Latin group and gets a from US QWERTY. An active Latin
// group wins over an earlier one, so "fr,us" with group 1 gives q and not a. Dead keys show their
// accent as a visible character. Codes without a key, whether in a gap, negative or past the
// table, give two empty texts.
INSTANTIATE_TEST_SUITE_P(Table, KeyboardLayoutKeys,
                         testing::Values(LayoutCase{"UsQ", "us", 0, 12, "q", "q"},
                                         LayoutCase{"UsOne", "us", 0, 18, "1", "one"},
                                         LayoutCase{"UsGrave", "us", 0, 50, "`", "grave"},
                                         LayoutCase{"UsLeftBracket", "us", 0, 33, "[", "leftBracket"},
                                         LayoutCase{"AzertyQPositionIsA", "fr", 0, 12, "a", "a"},
                                         LayoutCase{"AzertyDigitRowKeepsDigitName", "fr", 0, 18, "&", "one"},
                                         LayoutCase{"AzertyDeadCircumflex", "fr", 0, 33, "^", "leftBracket"},
                                         LayoutCase{"QwertzYPositionIsZ", "de", 0, 16, "z", "z"},
                                         LayoutCase{"QwertzDeadAcute", "de", 0, 24, "\u00b4", "equal"},
                                         LayoutCase{"CyrillicOnlyFallsBackToUs", "ru", 0, 0, "a", "a"},
                                         LayoutCase{"CyrillicFirstUsesLatinGroup", "ru,us", 0, 45, "n", "n"},
                                         LayoutCase{"LatinGroupActive", "ru,us", 1, 45, "n", "n"},
                                         LayoutCase{"FrenchFirstGroupWithUsActive", "fr,us", 1, 12, "q", "q"},
                                         LayoutCase{"KeypadDigitFromUsPosition", "us", 0, 83, "1", "keypad1"},
                                         LayoutCase{"KeypadClearHasNoCharacter", "us", 0, 71, "", "keypadClear"},
                                         LayoutCase{"UnknownCode", "us", 0, 52, "", ""},
                                         LayoutCase{"NegativeCode", "us", 0, -5, "", ""},
                                         LayoutCase{"BeyondTable", "us", 0, 300, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeysymCase {
    const char* name;
    const char* layouts;
    int macKeyCode;
    // Empty when the code belongs to no key, so that no number has to stand for "none".
    std::optional<unsigned> keysym;
};

class KeyboardLayoutKeysyms : public testing::TestWithParam<KeysymCase> {};

// Unmodified means the lower-case symbol: a is 0x61, not the 0x41 of its shifted form.
TEST_P(KeyboardLayoutKeysyms, AreTheUnmodifiedKeysOrUsQwerty) {
    const auto& c = GetParam();
    // No group is passed; each row names a single layout, so there is no other group to choose.
    auto layout = KeyboardLayout::fromNames(c.layouts);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->keysym(c.macKeyCode), c.keysym);
}

// Keysym values: 'k' 0x6b, 'a' 0x61, F1 0xffbe, Return 0xff0d.
INSTANTIATE_TEST_SUITE_P(Table, KeyboardLayoutKeysyms,
                         testing::Values(KeysymCase{"UsK", "us", 40, 0x6b},
                                         KeysymCase{"AzertyQPosition", "fr", 12, 0x61},
                                         KeysymCase{"CyrillicFallsBackToUs", "ru", 0, 0x61},
                                         KeysymCase{"F1", "fr", 122, 0xffbe}, KeysymCase{"Return", "ru", 36, 0xff0d},
                                         KeysymCase{"UnknownCode", "us", 52, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });
