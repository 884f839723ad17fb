#pragma once
// The text a menu shows as a shortcut's key: a fixed character for special keys, otherwise what the current
// keyboard layout puts on that key position.
#include <cstdint>
#include <string>

namespace tav {

class KeyboardLayout;

class KeyCodeTransformer {
  public:
    // UTF-8; empty when the key has no text (an unknown code, a key without a character). Only the layout's
    // unmodified character is used, so the mask changes nothing.
    static std::string keyString(int64_t keyCode, int64_t carbonMask);
    static std::string keyString(int64_t keyCode, int64_t carbonMask, const KeyboardLayout& layout);
    // The fixed text of a special key (F-keys, arrows, Return ...), or empty.
    static std::string specialKeyString(int64_t keyCode);
};

} // namespace tav
