/*
 * Turns a key event into a page command by comparing its modifiers and key name with a fixed
 * table, and into undo or redo by a few direct tests. Both functions keep no state and answer none
 * for a key they do not know, which leaves it to the caller.
 */
#include "web/pad/PageKeyAction.hpp"

#include <array>
#include <string_view>

namespace tav {

namespace {

constexpr std::uint32_t kCommand = keyflag::command;
constexpr std::uint32_t kShift = keyflag::shift;
constexpr std::uint32_t kAlt = keyflag::option;

// One key with the exact modifiers it needs; a command with several keys has several rows.
struct Row {
    std::uint32_t modifiers;
    std::string_view key;
    PageKeyAction action;
};

// Plus sits on the equal key, so zooming in takes Ctrl with or without Shift; zooming out the same.
constexpr std::array kRows = {
    Row{kCommand, "p", PageKeyAction::print},
    Row{kCommand, "f", PageKeyAction::find},
    Row{kCommand, "r", PageKeyAction::reload},
    Row{0, "f5", PageKeyAction::reload},
    Row{kCommand | kShift, "r", PageKeyAction::reloadFromOrigin},
    Row{kCommand, "equal", PageKeyAction::zoomIn},
    Row{kCommand | kShift, "equal", PageKeyAction::zoomIn},
    Row{kCommand, "keypadPlus", PageKeyAction::zoomIn},
    Row{kCommand, "minus", PageKeyAction::zoomOut},
    Row{kCommand | kShift, "minus", PageKeyAction::zoomOut},
    Row{kCommand, "keypadMinus", PageKeyAction::zoomOut},
    Row{kCommand, "zero", PageKeyAction::zoomReset},
    Row{kCommand, "keypad0", PageKeyAction::zoomReset},
    Row{kAlt, "home", PageKeyAction::goHome},
};

} // namespace

PageKeyAction pageKeyAction(const PadKeyEvent& event, bool findBarVisible) {
    // The numeric-pad and function flags tell keys apart, which the names already do.
    const std::uint32_t modifiers =
        event.modifiers & (keyflag::shift | keyflag::control | keyflag::option | keyflag::command);
    // Escape counts only with the find bar open and no modifier held; otherwise it matches no row
    // and gives none.
    if (findBarVisible && modifiers == 0 && event.keyName == "escape") return PageKeyAction::closeFind;
    // Modifiers must be equal, not merely included: Ctrl+Shift+P matches no row although Ctrl+P
    // prints.
    for (const auto& row : kRows)
        if (modifiers == row.modifiers && event.keyName == row.key) return row.action;
    return PageKeyAction::none;
}

PageEditingKey pageEditingKey(const PadKeyEvent& event) {
    const std::uint32_t modifiers =
        event.modifiers & (keyflag::shift | keyflag::control | keyflag::option | keyflag::command);
    // The same exact comparison, so Ctrl+Alt+Z is neither undo nor redo.
    if (modifiers == kCommand && event.keyName == "z") return PageEditingKey::undo;
    if ((modifiers == (kCommand | kShift) && event.keyName == "z") || (modifiers == kCommand && event.keyName == "y"))
        return PageEditingKey::redo;
    return PageEditingKey::none;
}

} // namespace tav
