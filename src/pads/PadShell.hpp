#pragma once
// What a main pad asks of the parts around it as it shows and slides: the sidebar beside it and the edge
// trackers. The desktop shell implements it.
#include <string>

namespace tav {

class PadShell {
  public:
    virtual ~PadShell() = default;

    // The sidebar goes into the main pad's window.
    virtual void attachSidebar(const std::string& padID) = 0;
    virtual void setSidebarShown(bool shown) = 0;
    virtual void showTrackers() = 0;
};

} // namespace tav
