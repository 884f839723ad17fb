#include "ui/menus/KeyCodeTransformer.hpp"

#include "platform/KeyboardLayout.hpp"
#include "platform/MacKeyCodes.hpp"

#include <glib.h>

#include <array>

namespace tav {

namespace {

struct SpecialKey {
    int keyCode;
    gunichar character;
};

// Function-key characters from U+F700 on are the private-use code points menus draw as key symbols.
constexpr std::array kSpecialKeyStrings = {
    SpecialKey{122, 0xF704}, SpecialKey{120, 0xF705}, SpecialKey{99, 0xF706},  SpecialKey{118, 0xF707},
    SpecialKey{96, 0xF708},  SpecialKey{97, 0xF709},  SpecialKey{98, 0xF70A},  SpecialKey{100, 0xF70B},
    SpecialKey{101, 0xF70C}, SpecialKey{109, 0xF70D}, SpecialKey{103, 0xF70E}, SpecialKey{111, 0xF70F},
    SpecialKey{105, 0xF710}, SpecialKey{107, 0xF711}, SpecialKey{113, 0xF712}, SpecialKey{106, 0xF713},
    SpecialKey{64, 0xF714},  SpecialKey{79, 0xF715},  SpecialKey{80, 0xF716},  SpecialKey{90, 0xF717},
    SpecialKey{49, 0x0020},  SpecialKey{51, 0x0008},  SpecialKey{117, 0x007F}, SpecialKey{82, 0xF739},
    SpecialKey{123, 0xF702}, SpecialKey{124, 0xF703}, SpecialKey{126, 0xF700}, SpecialKey{125, 0xF701},
    SpecialKey{119, 0xF72B}, SpecialKey{115, 0xF729}, SpecialKey{53, 0x001B},  SpecialKey{121, 0xF72D},
    SpecialKey{116, 0xF72C}, SpecialKey{36, 0x000D},  SpecialKey{76, 0x0003},  SpecialKey{48, 0x0009},
    SpecialKey{114, 0xF746},
};

bool inRange(int64_t keyCode) { return keyCode >= 0 && keyCode <= 0xFFFF; }

} // namespace

std::string KeyCodeTransformer::specialKeyString(int64_t keyCode) {
    for (const auto& key : kSpecialKeyStrings) {
        if (key.keyCode != keyCode) continue;
        char buffer[8] = {};
        return std::string(buffer, g_unichar_to_utf8(key.character, buffer));
    }
    return {};
}

std::string KeyCodeTransformer::keyString(int64_t keyCode, int64_t carbonMask) {
    if (!inRange(keyCode)) return {};
    if (auto special = specialKeyString(keyCode); !special.empty()) return special;
    if (const KeyboardLayout* layout = KeyboardLayout::current()) return keyString(keyCode, carbonMask, *layout);
    return std::string(MacKeyCodes::usCharacter(static_cast<int>(keyCode)));
}

std::string KeyCodeTransformer::keyString(int64_t keyCode, int64_t, const KeyboardLayout& layout) {
    if (!inRange(keyCode)) return {};
    if (auto special = specialKeyString(keyCode); !special.empty()) return special;
    return layout.character(static_cast<int>(keyCode));
}

} // namespace tav
