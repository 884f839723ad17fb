#pragma once
// Opening the shortcut window for a workspace, as the settings panel and the workspace menu ask it. The
// window's controller implements it.
#include <string>

namespace tav {

class ShortcutWindowOpener {
  public:
    virtual ~ShortcutWindowOpener() = default;
    // The empty id is the global shortcut. Ignored while shown or fading.
    virtual void show(const std::string& workspaceID) = 0;
};

} // namespace tav
