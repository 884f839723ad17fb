#pragma once
// What is drawn from the stores' contents around the pads: the sidebar's icons and the status item's image.
// The store followers redraw them as the stores announce their changes; no coordinator calls them.
#include <string>

namespace tav {

class ShellViews {
  public:
    virtual ~ShellViews() = default;
    virtual void refreshSidebarIcons() = 0;
    virtual void refreshSidebarIcon(const std::string& workspaceID) = 0;
    virtual void refreshStatusImage() = 0;
};

} // namespace tav
