#pragma once
// Showing a workspace and sliding the pads in or out: what the menus, the panels, the sidebar, the trackers
// and the pages ask of the one place that decides it.
#include <string>

namespace tav {

class WorkspaceSlides {
  public:
    virtual ~WorkspaceSlides() = default;

    virtual void showWorkspace(const std::string& workspaceID) = 0;
    virtual void slideInCurrentWorkspace() = 0;
    virtual void slideOut() = 0;
};

} // namespace tav
