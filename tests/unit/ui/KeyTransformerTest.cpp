// Menu key equivalents: Carbon masks to platform flags, and key codes to the text a menu shows, checked on
// compiled keymaps so the layout's part and the fixed special keys can be told apart.
#include "ui/menus/KeyTransformer.hpp"
#include "platform/KeyboardLayout.hpp"
#include "platform/ModifierFlags.hpp"
#include "ui/menus/KeyCodeTransformer.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using tav::KeyboardLayout;
using tav::KeyCodeTransformer;
using tav::KeyTransformer;

namespace {

// g_unichar_to_utf8 writes no terminating zero and returns the number of bytes written, so that
// number is passed as the string's length. It needs at most six bytes, which the buffer holds.
std::string text(gunichar c) {
    char buffer[8] = {};
    return std::string(buffer, g_unichar_to_utf8(c, buffer));
}

} // namespace

// Combined masks are the sum of their single bits: 0x900 is 0x100 and 0x800, giving 0x100000 +
// 0x80000 = 0x180000. Bits without a counterpart are dropped, so 0x80 gives 0 and a mask with all
// bits set gives just the four known flags, 0x1E0000.
TEST(KeyTransformer, MapsEachCarbonBitOnItsOwn) {
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x900), 0x180000u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x1200), 0x60000u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x80), 0u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x100), 0x100000u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x200), 0x20000u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x800), 0x80000u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0x1000), 0x40000u);
    EXPECT_EQ(KeyTransformer::cocoaFlags(0xFFFFFFFF), 0x1E0000u);
}

struct SpecialKey {
    const char* name;
    int keyCode;
    // The expected character. Keys without a character of their own, such as F1 or the arrows,
    // have a code point from Unicode's private use area, from 0xF700 up.
    gunichar character;
};

class SpecialKeyStrings : public testing::TestWithParam<SpecialKey> {};

// A French keymap shows that these keys never consult the layout, whatever the mask.
TEST_P(SpecialKeyStrings, AreFixedWhateverTheLayoutAndMask) {
    // Being static, the keymap is compiled once and shared by the cases that run in the same
    // process.
    static auto french = KeyboardLayout::fromNames("fr");
    ASSERT_TRUE(french);
    const auto& key = GetParam();
    EXPECT_EQ(KeyCodeTransformer::keyString(key.keyCode, 0, *french), text(key.character));
    // 0x1B00 is 0x1000, 0x800, 0x200 and 0x100 together, the four modifier bits of the test above.
    EXPECT_EQ(KeyCodeTransformer::keyString(key.keyCode, 0x1B00, *french), text(key.character));
    EXPECT_EQ(KeyCodeTransformer::keyString(key.keyCode, 0), text(key.character));
}

// Keys that look alike are kept apart: Return gives 0x0D but KeypadEnter 0x03, and Delete gives
// 0x08 but ForwardDelete 0x7F.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialKeyStrings,
    testing::Values(SpecialKey{"F1", 122, 0xF704}, SpecialKey{"F2", 120, 0xF705}, SpecialKey{"F3", 99, 0xF706},
                    SpecialKey{"F4", 118, 0xF707}, SpecialKey{"F5", 96, 0xF708}, SpecialKey{"F6", 97, 0xF709},
                    SpecialKey{"F7", 98, 0xF70A}, SpecialKey{"F8", 100, 0xF70B}, SpecialKey{"F9", 101, 0xF70C},
                    SpecialKey{"F10", 109, 0xF70D}, SpecialKey{"F11", 103, 0xF70E}, SpecialKey{"F12", 111, 0xF70F},
                    SpecialKey{"F13", 105, 0xF710}, SpecialKey{"F14", 107, 0xF711}, SpecialKey{"F15", 113, 0xF712},
                    SpecialKey{"F16", 106, 0xF713}, SpecialKey{"F17", 64, 0xF714}, SpecialKey{"F18", 79, 0xF715},
                    SpecialKey{"F19", 80, 0xF716}, SpecialKey{"F20", 90, 0xF717}, SpecialKey{"Space", 49, 0x20},
                    SpecialKey{"Delete", 51, 0x08}, SpecialKey{"ForwardDelete", 117, 0x7F},
                    SpecialKey{"Keypad0", 82, 0xF739}, SpecialKey{"Left", 123, 0xF702},
                    SpecialKey{"Right", 124, 0xF703}, SpecialKey{"Up", 126, 0xF700}, SpecialKey{"Down", 125, 0xF701},
                    SpecialKey{"End", 119, 0xF72B}, SpecialKey{"Home", 115, 0xF729}, SpecialKey{"Escape", 53, 0x1B},
                    SpecialKey{"PageDown", 121, 0xF72D}, SpecialKey{"PageUp", 116, 0xF72C},
                    SpecialKey{"Return", 36, 0x0D}, SpecialKey{"KeypadEnter", 76, 0x03}, SpecialKey{"Tab", 48, 0x09},
                    SpecialKey{"Help", 114, 0xF746}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutKey {
    const char* name;
    const char* layouts;
    // Code and mask are 64 bits wide so that values beyond the usual range reach keyString
    // unshortened.
    int64_t keyCode;
    int64_t mask;
    const char* text;
};

class LayoutKeyStrings : public testing::TestWithParam<LayoutKey> {};

TEST_P(LayoutKeyStrings, ComeFromTheLayoutsUnmodifiedKey) {
    const auto& c = GetParam();
    auto layout = KeyboardLayout::fromNames(c.layouts);
    ASSERT_TRUE(layout);
    EXPECT_EQ(KeyCodeTransformer::keyString(c.keyCode, c.mask, *layout), c.text);
}

// A key code names a position, so 12 is "q" on a US layout and "a" on a French one, and the mask
// never changes the letter: Command and Shift still give a small "q". With "ru,us" the Latin
// letter is taken although the Cyrillic layout comes first. 65536 + 122 would become F1's code if
// cut to 16 bits, so its empty result shows that the range is checked first.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutKeyStrings,
    testing::Values(LayoutKey{"UsQWithCommandShift", "us", 12, 0x300, "q"},
                    LayoutKey{"AzertyQPosition", "fr", 12, 0x100, "a"}, LayoutKey{"QwertzYPosition", "de", 16, 0, "z"},
                    LayoutKey{"DeadKeyShowsAccent", "fr", 33, 0, "^"},
                    LayoutKey{"CyrillicFirstGroup", "ru,us", 13, 0, "w"}, LayoutKey{"NotInTable", "us", 127, 0, ""},
                    LayoutKey{"Negative", "us", -1, 0x100, ""}, LayoutKey{"Above16Bits", "us", 65536 + 122, 0, ""},
                    LayoutKey{"HugeMask", "us", 0, 0x7FFFFFFFFFLL, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Menus show a stored combination through GTK's accelerator label, from the layout's keysym and the modifiers.
TEST(KeyTransformer, StoredCombinationReadsAsAGtkAcceleratorLabel) {
    auto us = KeyboardLayout::fromNames("us");
    ASSERT_TRUE(us);
    // The mask 0x300 is Command and Shift, and Command reads as Ctrl in the label. GTK allocates
    // the text, so it has to be freed before the variable is used for the next one.
    gchar* label = gtk_accelerator_get_label(*us->keysym(40), tav::ModifierFlags::gdkModifiers(0x300));
    EXPECT_STREQ(label, "Shift+Ctrl+K");
    g_free(label);
    label = gtk_accelerator_get_label(*us->keysym(96), tav::ModifierFlags::gdkModifiers(0x1800));
    EXPECT_STREQ(label, "Alt+Super+F5");
    g_free(label);
}
