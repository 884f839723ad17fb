#pragma once
// The pad window's own key equivalents, decided apart from GTK. The window asks `before` ahead of the
// focused widget (web views take every key at once) and `after` only when nothing handled the key.
#include "platform/ModifierFlags.hpp"

#include <cstdint>
#include <string>

namespace tav {

// Device-independent modifier flags as the pad rules test them (Command = Ctrl, Control = Super).
namespace keyflag {
inline constexpr std::uint32_t capsLock = ModifierFlags::kCapsLock;
inline constexpr std::uint32_t shift = ModifierFlags::kShift;
inline constexpr std::uint32_t control = ModifierFlags::kControl;
inline constexpr std::uint32_t option = ModifierFlags::kOption;
inline constexpr std::uint32_t command = ModifierFlags::kCommand;
inline constexpr std::uint32_t numericPad = ModifierFlags::kNumericPad;
inline constexpr std::uint32_t help = ModifierFlags::kHelp;
inline constexpr std::uint32_t function = ModifierFlags::kFunction;
// Caps Lock never counts on Linux.
inline constexpr std::uint32_t counted = shift | control | option | command | numericPad | help | function;
} // namespace keyflag

struct PadKeyEvent {
    std::uint32_t modifiers = 0;
    std::string keyName; // level-0 name of the physical key: "w", "tab", "return"
    std::uint32_t time = 0;
    std::uint32_t hardwareKeycode = 0;
    std::uint32_t rawState = 0;
};

enum class PadKeyAction { closeWithWorkspace, closeSubPad, askHost };

struct PadKeyContext {
    bool hasRecord = false;
    bool isIndexPage = false;
    bool isSubPad = false;
};

// Ahead of the focused widget: Ctrl+Shift+W closes (a main pad's whole workspace), Ctrl+W closes a sub pad;
// everything else is offered to the application's pad commands.
PadKeyAction padKeyBefore(const PadKeyEvent& event, const PadKeyContext& context);

// Super+Tab or Super+Shift+Tab, which the application's commands see even when the content used them.
bool controlTab(const PadKeyEvent& event);
// Control+Left or Control+Right, with or without Shift.
bool controlArrow(const PadKeyEvent& event);

// Nothing handled the key: a plain or shifted key is swallowed, anything with another modifier is not.
bool padKeyAfter(const PadKeyEvent& event);

// GTK hands a key the page did not use back to the window: the same press arrives a second time.
class KeyPressRepeatFilter {
  public:
    // True for the first sight of a press, false for its re-injected copy.
    bool firstSight(const PadKeyEvent& event);

  private:
    bool seen_ = false;
    std::uint32_t time_ = 0, keycode_ = 0, state_ = 0;
};

} // namespace tav
