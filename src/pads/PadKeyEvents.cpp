/*
 * Translates a GDK key event into the form the pad key rules compare.
 */
#include "pads/PadKeyEvents.hpp"

#include "platform/KeyboardLayout.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"

namespace tav {

PadKeyEvent padKeyEventFrom(const GdkEventKey& event) {
    std::string name;
    // A keycode without a mac counterpart leaves the name empty, so no rule that tests a name
    // matches; without a current layout the US name serves.
    if (const auto mac = MacKeyCodes::macKeyCodeForXKeycode(event.hardware_keycode)) {
        const KeyboardLayout* layout = KeyboardLayout::current();
        name = layout ? layout->keyName(*mac, event.group) : std::string(MacKeyCodes::usName(*mac));
    }
    return {ModifierFlags::eventFlags(GdkModifierType(event.state), event.hardware_keycode), std::move(name),
            event.time, event.hardware_keycode, event.state};
}

} // namespace tav
