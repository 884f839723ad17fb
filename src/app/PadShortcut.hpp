#pragma once
// The application's own key commands inside a slid-in pad, decided from the key's name and its exact
// modifiers (Command = Ctrl, Control = Super). Caps Lock never counts.
#include "pads/PadKeyCommand.hpp"

namespace tav {

struct PadShortcut {
    enum class Kind { none, workspaceNumber, indexPage, nextWorkspace, previousWorkspace, moveRight, moveLeft };
    Kind kind = Kind::none;
    int number = 0; // 1 to 9 for workspaceNumber

    bool operator==(const PadShortcut&) const = default;
};

PadShortcut padShortcut(const PadKeyEvent& event);

} // namespace tav
