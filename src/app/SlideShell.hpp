#pragma once
// What the slides ask of the parts around the pads as a workspace shows and the pads slide: the sidebar goes
// into the shown main pad's window, shows or hides with it and marks the workspaces whose main pad is shown,
// and the edge trackers show. The desktop shell implements it.
#include <string>

namespace tav {

class SlideShell {
  public:
    virtual ~SlideShell() = default;

    virtual void attachSidebar(const std::string& padID) = 0;
    virtual void setSidebarShown(bool shown) = 0;
    // The marks follow which main pads are shown, which no store records: redrawn once a show has ended.
    virtual void refreshSidebarIcons() = 0;
    virtual void showTrackers() = 0;
};

} // namespace tav
