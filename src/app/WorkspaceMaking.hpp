#pragma once
// What the slides need of the workspaces before a workspace shows: its pads made, or the pads of a workspace
// that has no main pad dropped. A seam of its own so the slides and the workspaces, which call each other,
// do not include each other.
#include <string>
#include <vector>

namespace tav {

class WorkspaceMaking {
  public:
    virtual ~WorkspaceMaking() = default;
    // A queued workspace, or the index pad not made yet, is made at once.
    virtual void makeWorkspaceNow(const std::string& workspaceID) = 0;
    // Closed and out of the list; their records are the caller's.
    virtual void dropControllersOf(const std::vector<std::string>& padIDs) = 0;
};

} // namespace tav
