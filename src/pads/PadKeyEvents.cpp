#include "pads/PadKeyEvents.hpp"

#include <gdk/gdkkeysyms.h>

#include <cctype>
#include <map>

namespace tav {

namespace {

bool isArrow(guint k) {
    return k == GDK_KEY_Left || k == GDK_KEY_Right || k == GDK_KEY_Up || k == GDK_KEY_Down;
}
bool isFunctionKey(guint k) {
    return (k >= GDK_KEY_F1 && k <= GDK_KEY_F35) || k == GDK_KEY_Home || k == GDK_KEY_End || k == GDK_KEY_Page_Up ||
           k == GDK_KEY_Page_Down || k == GDK_KEY_Delete || k == GDK_KEY_Help;
}
bool isKeypad(guint k) { return k >= GDK_KEY_KP_Space && k <= GDK_KEY_KP_Equal; }

guint levelZeroKeyval(const GdkEventKey& event) {
    guint keyval = event.keyval;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    if (keymap) {
        guint translated = 0;
        if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, GdkModifierType(0), event.group,
                &translated, nullptr, nullptr, nullptr))
            keyval = translated;
    }
    return keyval;
}

} // namespace

std::uint32_t padModifierFlags(guint state, guint keyval) {
    std::uint32_t flags = 0;
    if (state & GDK_CONTROL_MASK) flags |= keyflag::command;
    if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) flags |= keyflag::control;
    if (state & GDK_MOD1_MASK) flags |= keyflag::option;
    if (state & GDK_SHIFT_MASK) flags |= keyflag::shift;
    if (state & GDK_LOCK_MASK) flags |= keyflag::capsLock;
    if (isArrow(keyval)) flags |= keyflag::function | keyflag::numericPad;
    else if (isFunctionKey(keyval)) flags |= keyflag::function;
    else if (isKeypad(keyval)) flags |= keyflag::numericPad;
    return flags;
}

std::string padKeyName(guint keyval) {
    static const std::map<guint, std::string> names{{GDK_KEY_1, "one"}, {GDK_KEY_2, "two"}, {GDK_KEY_3, "three"},
        {GDK_KEY_4, "four"}, {GDK_KEY_5, "five"}, {GDK_KEY_6, "six"}, {GDK_KEY_7, "seven"}, {GDK_KEY_8, "eight"},
        {GDK_KEY_9, "nine"}, {GDK_KEY_0, "zero"}, {GDK_KEY_grave, "grave"}, {GDK_KEY_bracketleft, "leftBracket"},
        {GDK_KEY_bracketright, "rightBracket"}, {GDK_KEY_Tab, "tab"}, {GDK_KEY_ISO_Left_Tab, "tab"},
        {GDK_KEY_Return, "return"}, {GDK_KEY_Left, "left"}, {GDK_KEY_Right, "right"}, {GDK_KEY_Up, "up"},
        {GDK_KEY_Down, "down"}, {GDK_KEY_Escape, "escape"}, {GDK_KEY_space, "space"}};
    if (auto it = names.find(keyval); it != names.end()) return it->second;
    const gunichar c = gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
    if (c > 0 && c < 128 && std::isalpha(int(c))) return std::string(1, char(c));
    const char* name = gdk_keyval_name(keyval);
    return name ? name : "";
}

PadKeyEvent padKeyEventFrom(const GdkEventKey& event) {
    const guint keyval = levelZeroKeyval(event);
    return {padModifierFlags(event.state, keyval), padKeyName(keyval), event.time, event.hardware_keycode,
        event.state};
}

} // namespace tav
