#pragma once
// What the shortcut window asks of the global shortcuts: let go of them while the user records, take them
// again afterwards, and say whether a combination is free. The program's hot keys answer.
#include "platform/HotKeyService.hpp"

#include <string>

namespace tav {

// Why a combination cannot become a shortcut.
enum class HotKeyConflict { none, heldByUs, heldElsewhere };

class ShortcutHotKeys {
  public:
    virtual ~ShortcutHotKeys() = default;
    virtual void registerAllHotKeys() = 0;
    virtual void unregisterAllHotKeys() = 0;
    // Whether the combination could be the shortcut of the workspace ("" for the global one).
    virtual HotKeyConflict hotKeyConflict(const std::string& workspaceID, HotKeyCombination combination) const = 0;
};

} // namespace tav
