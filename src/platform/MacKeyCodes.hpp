#pragma once
// Stored shortcuts name a key by its mac virtual key code, which is a key position. This fixed table maps each
// such code to the physical key (evdev code; the X keycode is evdev + 8) and back, with the US QWERTY name and
// character of that position for when the current layout has nothing better.
#include <optional>
#include <string_view>

namespace tav {

class MacKeyCodes {
  public:
    static std::optional<int> evdevCode(int macKeyCode);
    static std::optional<int> macKeyCode(int evdevCode);
    static std::optional<unsigned> xKeycode(int macKeyCode);
    static std::optional<int> macKeyCodeForXKeycode(unsigned xKeycode);

    // "a", "one", "leftBracket", "tab", "f5", "keypad0" ...; empty for a code the table lacks.
    static std::string_view usName(int macKeyCode);
    // The UTF-8 text the key gives on US QWERTY without modifiers; empty for keys without one.
    static std::string_view usCharacter(int macKeyCode);

    static bool isFunctionKey(int macKeyCode);   // F1 to F20
    static bool isNumericPadKey(int macKeyCode); // keypad keys and the four arrows
    static bool hasFunctionFlag(int macKeyCode); // F-keys, arrows, Home, End, pages, forward Delete, Help
    static bool isHelpKey(int macKeyCode);

    // Every mac code the table knows, in table order.
    static std::size_t count();
    static int macKeyCodeAt(std::size_t index);

    static constexpr int kEvdevOffset = 8;
};

} // namespace tav
