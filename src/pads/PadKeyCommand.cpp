/*
 * Sorts a key press into pad commands by its key name and exact modifiers, and tells a new press
 * from one delivered twice.
 */
#include "pads/PadKeyCommand.hpp"

namespace tav {

namespace {
bool exactly(const PadKeyEvent& event, std::uint32_t flags) { return (event.modifiers & keyflag::counted) == flags; }
} // namespace

PadKeyAction padKeyBefore(const PadKeyEvent& event, const PadKeyContext& context) {
    if (event.keyName == "w") {
        // On the index page or without a record this combination falls through to the host, as
        // does Ctrl+W outside a sub pad.
        if (exactly(event, keyflag::command | keyflag::shift) && context.hasRecord && !context.isIndexPage)
            return PadKeyAction::closeWithWorkspace;
        if (exactly(event, keyflag::command) && context.isSubPad) return PadKeyAction::closeSubPad;
    }
    return PadKeyAction::askHost;
}

bool controlTab(const PadKeyEvent& event) {
    return event.keyName == "tab" &&
           (exactly(event, keyflag::control) || exactly(event, keyflag::control | keyflag::shift));
}

bool controlArrow(const PadKeyEvent& event) {
    if (event.keyName != "leftArrow" && event.keyName != "rightArrow") return false;
    // Arrow keys can carry the keypad and function flags themselves, so these are dropped before
    // comparing; Option still rules a match out.
    const std::uint32_t rest = event.modifiers & keyflag::counted & ~(keyflag::numericPad | keyflag::function);
    return rest == keyflag::command || rest == (keyflag::command | keyflag::shift);
}

bool padKeyAfter(const PadKeyEvent& event) { return (event.modifiers & keyflag::counted & ~keyflag::shift) == 0; }

bool KeyPressRepeatFilter::firstSight(const PadKeyEvent& event) {
    // A held key repeats with a new time and so counts as a new press. seen_ keeps an all-zero
    // first event from matching the initial fields.
    if (seen_ && event.time == time_ && event.hardwareKeycode == keycode_ && event.rawState == state_) return false;
    seen_ = true;
    time_ = event.time;
    keycode_ = event.hardwareKeycode;
    state_ = event.rawState;
    return true;
}

} // namespace tav
