/*
 * Reads an XKB keymap, compiled from rule names or fetched from the X server, to tell which
 * character, name or keysym a mac key code gives without modifiers. The lookups go through
 * levelZeroKeysym, which turns the code into an X keycode, lets asciiGroup pick a group that types
 * Latin letters and reads the first level there. The public methods then turn that keysym into
 * their own kind of answer and use US QWERTY values where it gives none. The live keymap hangs on
 * one static Live record, whose stale flag makes the next current() compile it again.
 */
#include "platform/KeyboardLayout.hpp"

#include "platform/Log.hpp"
#include "platform/MacKeyCodes.hpp"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <string_view>

namespace tav {

// The X side of the live keymap, one per process. It owns the layout, and the layout points back
// to it through live_ to ask for the active group.
struct KeyboardLayout::Live {
    xcb_connection_t* connection = nullptr;
    int32_t deviceId = -1;
    std::unique_ptr<KeyboardLayout> layout;
    bool stale = true;

    // Builds a new state from the server at each call, so a group switch shows without any event
    // tracking, at the price of waiting for the server. Group 0 stands in when the state cannot be
    // read.
    int currentGroup() const {
        const Owned<xkb_state> state(xkb_x11_state_new_from_device(layout->keymap_.get(), connection, deviceId),
                                     xkb_state_unref);
        if (!state) return 0;
        return static_cast<int>(xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE));
    }
};

namespace {

constexpr std::string_view kDigitNames[] = {"zero", "one", "two",   "three", "four",
                                            "five", "six", "seven", "eight", "nine"};

struct NamedSym {
    xkb_keysym_t sym;
    std::string_view name;
};

constexpr std::array kPunctuationNames = {
    NamedSym{XKB_KEY_grave, "grave"},
    NamedSym{XKB_KEY_minus, "minus"},
    NamedSym{XKB_KEY_equal, "equal"},
    NamedSym{XKB_KEY_bracketleft, "leftBracket"},
    NamedSym{XKB_KEY_bracketright, "rightBracket"},
    NamedSym{XKB_KEY_backslash, "backslash"},
    NamedSym{XKB_KEY_semicolon, "semicolon"},
    NamedSym{XKB_KEY_apostrophe, "quote"},
    NamedSym{XKB_KEY_comma, "comma"},
    NamedSym{XKB_KEY_period, "period"},
    NamedSym{XKB_KEY_slash, "slash"},
};

// What a display translation shows for a dead key: its spacing accent.
constexpr std::array kDeadKeyAccents = {
    NamedSym{XKB_KEY_dead_grave, "`"},          NamedSym{XKB_KEY_dead_acute, "\u00b4"},
    NamedSym{XKB_KEY_dead_circumflex, "^"},     NamedSym{XKB_KEY_dead_tilde, "~"},
    NamedSym{XKB_KEY_dead_diaeresis, "\u00a8"}, NamedSym{XKB_KEY_dead_cedilla, "\u00b8"},
    NamedSym{XKB_KEY_dead_abovering, "\u02da"}, NamedSym{XKB_KEY_dead_caron, "\u02c7"},
    NamedSym{XKB_KEY_dead_macron, "\u00af"},    NamedSym{XKB_KEY_dead_breve, "\u02d8"},
    NamedSym{XKB_KEY_dead_abovedot, "\u02d9"},  NamedSym{XKB_KEY_dead_doubleacute, "\u02dd"},
    NamedSym{XKB_KEY_dead_ogonek, "\u02db"},
};

// A range test, so it also catches dead keys that kDeadKeyAccents does not list; character()
// answers those with an empty string.
bool isDeadKey(xkb_keysym_t sym) { return sym >= XKB_KEY_dead_grave && sym <= 0xfe8f; }

xkb_keysym_t levelZero(xkb_keymap* keymap, xkb_keycode_t key, unsigned group) {
    const auto groups = xkb_keymap_num_layouts_for_key(keymap, key);
    // Besides meaning an unused key, zero groups would make the remainder below a division by
    // zero.
    if (groups == 0) return XKB_KEY_NoSymbol;
    // A key with fewer groups than the keymap wraps, as the X server does.
    const xkb_keysym_t* syms = nullptr;
    // With one group on the key and group 1 active, 1 % 1 reads group 0.
    const int n = xkb_keymap_key_get_syms_by_level(keymap, key, group % groups, 0, &syms);
    // A level may hold several keysyms at once; those have no single answer and count as no
    // symbol.
    return n == 1 ? syms[0] : XKB_KEY_NoSymbol;
}

// Small letters suffice, since level zero is the unshifted level.
bool isAsciiLetter(xkb_keysym_t sym) { return sym >= XKB_KEY_a && sym <= XKB_KEY_z; }

// The US letter positions; a group types Latin when most of them give ASCII letters (AZERTY and Dvorak put
// punctuation on a few).
constexpr int kLetterPositions[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                    33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};

// g_unichar_to_utf8 writes at most six bytes and no terminator, so the length must come from its
// result.
std::string utf8(uint32_t codepoint) {
    char buffer[8] = {};
    const int n = g_unichar_to_utf8(codepoint, buffer);
    return std::string(buffer, n);
}

} // namespace

KeyboardLayout::KeyboardLayout(Owned<xkb_context> context, Owned<xkb_keymap> keymap, int activeGroup, const Live* live)
    : context_(std::move(context)),
      keymap_(std::move(keymap)),
      fixedGroup_(activeGroup),
      live_(live) {}

KeyboardLayout::~KeyboardLayout() = default;

std::unique_ptr<KeyboardLayout> KeyboardLayout::fromNames(const std::string& layouts, const std::string& variants,
                                                          int activeGroup) {
    // The deleters come with the pointers, because the header knows the xkb types only by name.
    Owned<xkb_context> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    if (!context) return nullptr;
    // The evdev rules number keys as evdev code plus a fixed offset, the same numbering the
    // lookups use.
    const xkb_rule_names names{"evdev", "pc105", layouts.c_str(), variants.c_str(), nullptr};
    Owned<xkb_keymap> keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
                             xkb_keymap_unref);
    if (!keymap) return nullptr;
    return std::unique_ptr<KeyboardLayout>(
        new KeyboardLayout(std::move(context), std::move(keymap), activeGroup, nullptr));
}

// The pointer is good only until a later call rebuilds the keymap, which deletes the old object;
// callers should ask again rather than keep it.
const KeyboardLayout* KeyboardLayout::current() {
    static Live live;
    // Runs once per process. A failed connection is remembered too, and current() then answers
    // null from there on.
    static const bool connected = [] {
        const char* name = nullptr;
        GdkDisplay* display = gdk_display_get_default();
        if (display && GDK_IS_X11_DISPLAY(display)) {
            name = gdk_display_get_name(display);
            // Keymap changes (a new layout) arrive through GDK; the next lookup compiles the keymap again.
            g_signal_connect(gdk_keymap_get_for_display(display), "keys-changed",
                             G_CALLBACK(+[](GdkKeymap*, gpointer data) { static_cast<Live*>(data)->stale = true; }),
                             &live);
        }
        // A connection of our own: xkbcommon-x11 speaks XCB, and GDK's Xlib connection is not shared with it.
        xcb_connection_t* connection = xcb_connect(name, nullptr);
        // xcb_connect reports failure through the connection's error state, not by null, and even
        // a failed connection has to be released.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
            log::warning("The X server offers no keyboard extension; key names follow US QWERTY");
            xcb_disconnect(connection);
            return false;
        }
        live.connection = connection;
        live.deviceId = xkb_x11_get_core_keyboard_device_id(connection);
        return true;
    }();
    if (!connected) return nullptr;
    // When compiling fails, the previous layout stays in use and stale stays set, so the next call
    // tries again.
    if (live.stale || !live.layout) {
        Owned<xkb_context> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
        Owned<xkb_keymap> keymap(context ? xkb_x11_keymap_new_from_device(context.get(), live.connection, live.deviceId,
                                                                          XKB_KEYMAP_COMPILE_NO_FLAGS)
                                         : nullptr,
                                 xkb_keymap_unref);
        if (keymap) {
            live.layout.reset(new KeyboardLayout(std::move(context), std::move(keymap), 0, &live));
            live.stale = false;
        }
    }
    return live.layout.get();
}

unsigned KeyboardLayout::activeGroup() const {
    return static_cast<unsigned>(live_ ? live_->currentGroup() : fixedGroup_);
}

// Prefers the active group, then the lowest one that types Latin. For "ru,us" with group 0 active,
// the Russian letters fail the test and group 1 is the answer; for "ru" alone there is none.
std::optional<unsigned> KeyboardLayout::asciiGroup(unsigned activeGroup) const {
    const unsigned groups = xkb_keymap_num_layouts(keymap_.get());
    if (groups == 0) return std::nullopt;
    const unsigned active = activeGroup % groups;
    auto typesLatin = [this](unsigned group) {
        int letters = 0;
        for (int evdev : kLetterPositions)
            letters += isAsciiLetter(levelZero(keymap_.get(), evdev + MacKeyCodes::kEvdevOffset, group));
        // There are 26 positions, so 14 letters pass (28 > 26) and 13 do not (26 > 26 is false).
        return 2 * letters > static_cast<int>(std::size(kLetterPositions));
    };
    if (typesLatin(active)) return active;
    for (unsigned group = 0; group < groups; ++group)
        if (typesLatin(group)) return group;
    return std::nullopt;
}

std::optional<unsigned> KeyboardLayout::levelZeroKeysym(int macKeyCode, unsigned activeGroup) const {
    const auto key = MacKeyCodes::xKeycode(macKeyCode);
    if (!key) return std::nullopt;
    const auto group = asciiGroup(activeGroup);
    if (!group) return std::nullopt;
    const xkb_keysym_t sym = levelZero(keymap_.get(), *key, *group);
    if (sym == XKB_KEY_NoSymbol) return std::nullopt;
    return sym;
}

// An unknown code gives an empty string at once; a known key with no usable keysym goes on to the
// US table.
std::string KeyboardLayout::character(int macKeyCode) const {
    if (!MacKeyCodes::evdevCode(macKeyCode)) return {};
    if (const auto sym = levelZeroKeysym(macKeyCode, activeGroup())) {
        if (isDeadKey(*sym)) {
            for (const auto& accent : kDeadKeyAccents)
                if (accent.sym == *sym) return std::string(accent.name);
            return {};
        }
        const uint32_t codepoint = xkb_keysym_to_utf32(*sym);
        // Keysyms without a character convert to 0, and keys such as Return or Escape to control
        // codes; both fall through to the US table.
        if (codepoint >= 0x20 && codepoint != 0x7f) return utf8(codepoint);
    }
    return std::string(MacKeyCodes::usCharacter(macKeyCode));
}

std::optional<unsigned> KeyboardLayout::keysym(int macKeyCode) const {
    if (!MacKeyCodes::evdevCode(macKeyCode)) return std::nullopt;
    if (const auto sym = levelZeroKeysym(macKeyCode, activeGroup())) return sym;
    // Compiled on first need and kept. It is asked through levelZeroKeysym, not keysym, so the
    // fallback cannot call itself.
    static const auto us = fromNames("us");
    if (!us || us.get() == this) return std::nullopt;
    return us->levelZeroKeysym(macKeyCode, 0);
}

std::string KeyboardLayout::keyName(int macKeyCode) const { return keyName(macKeyCode, activeGroup()); }

// Only letters, digits and the listed punctuation are named from the layout. The digit row of
// AZERTY gives symbols such as an ampersand at level zero, which match nothing here and so take
// the US name of the position.
std::string KeyboardLayout::keyName(int macKeyCode, unsigned activeGroup) const {
    if (!MacKeyCodes::evdevCode(macKeyCode)) return {};
    if (const auto sym = levelZeroKeysym(macKeyCode, activeGroup)) {
        if (isAsciiLetter(*sym)) return std::string(1, static_cast<char>('a' + (*sym - XKB_KEY_a)));
        if (*sym >= XKB_KEY_0 && *sym <= XKB_KEY_9) return std::string(kDigitNames[*sym - XKB_KEY_0]);
        for (const auto& named : kPunctuationNames)
            if (named.sym == *sym) return std::string(named.name);
    }
    return std::string(MacKeyCodes::usName(macKeyCode));
}

} // namespace tav
