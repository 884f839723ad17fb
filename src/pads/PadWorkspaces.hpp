#pragma once
// What a pad asks of the workspaces it belongs to: closing, offloading a workspace and giving a sub pad a
// workspace of its own; the settings panel closes and offloads a whole workspace through it too. The
// workspaces coordinator implements it.
#include <string>

namespace tav {

class PadWorkspaces {
  public:
    virtual ~PadWorkspaces() = default;

    virtual void closePad(const std::string& padID, bool closeWorkspace) = 0;
    // Removes the workspace, its pads, its records and its private data.
    virtual void closeWorkspace(const std::string& workspaceID) = 0;
    // A toggle: true when the workspace is now offloaded.
    virtual bool setWorkspaceOffloaded(const std::string& workspaceID) = 0;
    // Runs later, on the main loop: the sub pad becomes the main pad of a workspace of its own.
    virtual void turnIntoMainPad(const std::string& padID) = 0;
};

} // namespace tav
