#pragma once
// What the keyboard layout puts on a key position: the character shown for a stored key code and the key's
// name ("a", "one", "leftBracket" ...). Level 0 of the key in an ASCII-capable group, so Latin layouts show
// their own letters (AZERTY's Q position reads "a") and the rest fall back to the US QWERTY names.
#include <memory>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;

namespace tav {

class KeyboardLayout {
  public:
    // A keymap compiled from rule names ("us", "fr", "ru,us"), with the given group active.
    static std::unique_ptr<KeyboardLayout> fromNames(const std::string& layouts, const std::string& variants = "",
                                                     int activeGroup = 0);
    // The X server's keymap, rebuilt when the keys change and read with the group active at each call.
    // Null without an X display.
    static const KeyboardLayout* current();

    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // UTF-8 text for the key without modifiers; empty for an unknown code or a key without a printable
    // character. A dead key reads as its spacing accent.
    std::string character(int macKeyCode) const;
    // The layout's name for the key, else the US QWERTY name; empty for an unknown code.
    std::string keyName(int macKeyCode) const;
    // The same with the group a key event carries: the live keymap then asks the server nothing, which a key
    // press waiting on a busy X server could not afford.
    std::string keyName(int macKeyCode, unsigned activeGroup) const;
    // The key's unmodified keysym (a GTK keyval, as accelerators take it), else the US QWERTY one.
    std::optional<unsigned> keysym(int macKeyCode) const;

    struct Live;

  private:
    // Held with the library's own release function, which this header need not declare.
    template <typename T> using Owned = std::unique_ptr<T, void (*)(T*)>;

    KeyboardLayout(Owned<xkb_context> context, Owned<xkb_keymap> keymap, int activeGroup, const Live* live);
    // The live keymap asks the server for it.
    unsigned activeGroup() const;
    std::optional<unsigned> asciiGroup(unsigned activeGroup) const;
    std::optional<unsigned> levelZeroKeysym(int macKeyCode, unsigned activeGroup) const;

    Owned<xkb_context> context_;
    Owned<xkb_keymap> keymap_;
    int fixedGroup_;
    const Live* live_;
};

} // namespace tav
