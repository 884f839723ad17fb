/*
 * Answers questions about a key by scanning one constant table, by its mac column or, for the way
 * back, by its evdev column. X keycodes are reached through the evdev code by adding or taking off
 * a fixed offset, and the yes/no questions test bits in the row's kind. A code without a row gives
 * an empty optional, an empty view or false, so callers need no check beforehand. Nothing here
 * changes after compilation, so calls need no order.
 */
#include "platform/MacKeyCodes.hpp"

#include <array>

namespace tav {

namespace {

// Separate bits, so that one row can belong to several groups: help carries Navigation | Help, 8 +
// 16 = 24, and answers to both tests.
enum Kind : unsigned { Plain = 0, FKey = 1, Arrow = 2, Keypad = 4, Navigation = 8, Help = 16 };

// Both number columns must stay free of duplicates, because each scan stops at its first match and
// would hide a later row. The views point at string literals, so they stay valid for the whole
// run.
struct Row {
    int mac;
    int evdev;
    std::string_view name;
    std::string_view character;
    unsigned kind = Plain;
};

// clang-format off
constexpr std::array kRows = {
    Row{0, 30, "a", "a"}, Row{1, 31, "s", "s"}, Row{2, 32, "d", "d"}, Row{3, 33, "f", "f"},
    Row{4, 35, "h", "h"}, Row{5, 34, "g", "g"}, Row{6, 44, "z", "z"}, Row{7, 45, "x", "x"},
    Row{8, 46, "c", "c"}, Row{9, 47, "v", "v"}, Row{10, 86, "section", "\u00a7"}, Row{11, 48, "b", "b"},
    Row{12, 16, "q", "q"}, Row{13, 17, "w", "w"}, Row{14, 18, "e", "e"}, Row{15, 19, "r", "r"},
    Row{16, 21, "y", "y"}, Row{17, 20, "t", "t"}, Row{18, 2, "one", "1"}, Row{19, 3, "two", "2"},
    Row{20, 4, "three", "3"}, Row{21, 5, "four", "4"}, Row{22, 7, "six", "6"}, Row{23, 6, "five", "5"},
    Row{24, 13, "equal", "="}, Row{25, 10, "nine", "9"}, Row{26, 8, "seven", "7"}, Row{27, 12, "minus", "-"},
    Row{28, 9, "eight", "8"}, Row{29, 11, "zero", "0"}, Row{30, 27, "rightBracket", "]"}, Row{31, 24, "o", "o"},
    Row{32, 22, "u", "u"}, Row{33, 26, "leftBracket", "["}, Row{34, 23, "i", "i"}, Row{35, 25, "p", "p"},
    Row{36, 28, "return", ""}, Row{37, 38, "l", "l"}, Row{38, 36, "j", "j"}, Row{39, 40, "quote", "'"},
    Row{40, 37, "k", "k"}, Row{41, 39, "semicolon", ";"}, Row{42, 43, "backslash", "\\"}, Row{43, 51, "comma", ","},
    Row{44, 53, "slash", "/"}, Row{45, 49, "n", "n"}, Row{46, 50, "m", "m"}, Row{47, 52, "period", "."},
    Row{48, 15, "tab", ""}, Row{49, 57, "space", " "}, Row{50, 41, "grave", "`"}, Row{51, 14, "delete", ""},
    Row{53, 1, "escape", ""},
    Row{65, 83, "keypadDecimal", ".", Keypad}, Row{67, 55, "keypadMultiply", "*", Keypad},
    Row{69, 78, "keypadPlus", "+", Keypad}, Row{71, 69, "keypadClear", "", Keypad},
    Row{75, 98, "keypadDivide", "/", Keypad}, Row{76, 96, "keypadEnter", "", Keypad},
    Row{78, 74, "keypadMinus", "-", Keypad}, Row{81, 117, "keypadEquals", "=", Keypad},
    Row{82, 82, "keypad0", "0", Keypad}, Row{83, 79, "keypad1", "1", Keypad}, Row{84, 80, "keypad2", "2", Keypad},
    Row{85, 81, "keypad3", "3", Keypad}, Row{86, 75, "keypad4", "4", Keypad}, Row{87, 76, "keypad5", "5", Keypad},
    Row{88, 77, "keypad6", "6", Keypad}, Row{89, 71, "keypad7", "7", Keypad}, Row{91, 72, "keypad8", "8", Keypad},
    Row{92, 73, "keypad9", "9", Keypad},
    Row{122, 59, "f1", "", FKey}, Row{120, 60, "f2", "", FKey}, Row{99, 61, "f3", "", FKey},
    Row{118, 62, "f4", "", FKey}, Row{96, 63, "f5", "", FKey}, Row{97, 64, "f6", "", FKey},
    Row{98, 65, "f7", "", FKey}, Row{100, 66, "f8", "", FKey}, Row{101, 67, "f9", "", FKey},
    Row{109, 68, "f10", "", FKey}, Row{103, 87, "f11", "", FKey}, Row{111, 88, "f12", "", FKey},
    Row{105, 183, "f13", "", FKey}, Row{107, 184, "f14", "", FKey}, Row{113, 185, "f15", "", FKey},
    Row{106, 186, "f16", "", FKey}, Row{64, 187, "f17", "", FKey}, Row{79, 188, "f18", "", FKey},
    Row{80, 189, "f19", "", FKey}, Row{90, 190, "f20", "", FKey},
    Row{114, 110, "help", "", Navigation | Help}, Row{115, 102, "home", "", Navigation},
    Row{116, 104, "pageUp", "", Navigation}, Row{117, 111, "forwardDelete", "", Navigation},
    Row{119, 107, "end", "", Navigation}, Row{121, 109, "pageDown", "", Navigation},
    Row{123, 105, "leftArrow", "", Arrow}, Row{124, 106, "rightArrow", "", Arrow},
    Row{125, 108, "downArrow", "", Arrow}, Row{126, 103, "upArrow", "", Arrow},
    Row{93, 124, "yen", "\u00a5"}, Row{94, 89, "underscore", "_"}, Row{95, 95, "keypadComma", ",", Keypad},
    Row{110, 127, "contextMenu", ""},
};
// clang-format on

// KEY_HELP has no position of its own on PC keyboards; it reads as the Help/Insert key.
constexpr int kEvdevHelp = 138;

// The pointer leads into the constant table and never dangles. Null means no row, as for 52, which
// the table skips between 51 and 53.
const Row* byMac(int mac) {
    for (const auto& row : kRows)
        if (row.mac == mac) return &row;
    return nullptr;
}

// An unknown code reads as Plain, whose value 0 fails every mask test below.
unsigned kindOf(int mac) {
    const Row* row = byMac(mac);
    return row ? row->kind : Plain;
}

} // namespace

// Test the optional itself, not the number in it, in the reverse direction too: mac code 0 is a
// real key, "a", at evdev 30.
std::optional<int> MacKeyCodes::evdevCode(int macKeyCode) {
    if (const Row* row = byMac(macKeyCode)) return row->evdev;
    return std::nullopt;
}

std::optional<int> MacKeyCodes::macKeyCode(int evdevCode) {
    // One way only: 138 gives 114, but 114 gives back 110, the code in its row.
    if (evdevCode == kEvdevHelp) return 114;
    for (const auto& row : kRows)
        if (row.evdev == evdevCode) return row.mac;
    return std::nullopt;
}

// Mac code 0 has evdev code 30, so its X keycode is 30 + 8 = 38.
std::optional<unsigned> MacKeyCodes::xKeycode(int macKeyCode) {
    if (auto evdev = evdevCode(macKeyCode)) return static_cast<unsigned>(*evdev + kEvdevOffset);
    return std::nullopt;
}

std::optional<int> MacKeyCodes::macKeyCodeForXKeycode(unsigned xKeycode) {
    // The lower bound keeps the subtraction from going negative, the upper one is the highest
    // keycode of the X core protocol. 38 becomes 30 and then mac code 0; 8 passes the check but
    // becomes 0, which has no row.
    if (xKeycode < static_cast<unsigned>(kEvdevOffset) || xKeycode > 255) return std::nullopt;
    return macKeyCode(static_cast<int>(xKeycode) - kEvdevOffset);
}

std::string_view MacKeyCodes::usName(int macKeyCode) {
    const Row* row = byMac(macKeyCode);
    return row ? row->name : std::string_view();
}

// Empty has two meanings here: a key that types no text, such as return (36), or a code without a
// row. usName tells them apart, since each row has a name.
std::string_view MacKeyCodes::usCharacter(int macKeyCode) {
    const Row* row = byMac(macKeyCode);
    return row ? row->character : std::string_view();
}

bool MacKeyCodes::isFunctionKey(int macKeyCode) { return kindOf(macKeyCode) & FKey; }
// Arrows count here and in hasFunctionFlag but not in isFunctionKey: leftArrow (123) has kind 2,
// which meets the masks 4 | 2 and 1 | 2 | 8 but not 1.
bool MacKeyCodes::isNumericPadKey(int macKeyCode) { return kindOf(macKeyCode) & (Keypad | Arrow); }
bool MacKeyCodes::hasFunctionFlag(int macKeyCode) { return kindOf(macKeyCode) & (FKey | Arrow | Navigation); }
bool MacKeyCodes::isHelpKey(int macKeyCode) { return kindOf(macKeyCode) & Help; }

std::size_t MacKeyCodes::count() { return kRows.size(); }
// -1 marks an index past the end and cannot be mistaken for a key, as the table's codes start at
// 0.
int MacKeyCodes::macKeyCodeAt(std::size_t index) { return index < kRows.size() ? kRows[index].mac : -1; }

} // namespace tav
