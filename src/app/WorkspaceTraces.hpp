#pragma once
// What a workspace leaves outside the stores: its website data, its engine memory and its cached icons.
#include <cstdint>
#include <string>

namespace tav {

class WorkspaceTraces {
  public:
    virtual ~WorkspaceTraces() = default;
    // A page's icon becomes its workspace's picture wherever the workspace is shown; the heavier weight wins.
    virtual void loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                                   std::int64_t weight) = 0;
    // A workspace that takes a new id keeps its sidebar icon and cached pictures.
    virtual void renameWorkspace(const std::string& oldID, const std::string& newID) = 0;
    virtual void forgetWorkspaceIcons(const std::string& workspaceID) = 0;
    // The workspace's website data, its folder and its cached store; for a closed workspace, or one that left
    // private mode.
    virtual void removeWebsiteData(const std::string& workspaceID) = 0;
    // An offloaded workspace's pages are gone: what they held is given back (its engine context, freed heap).
    virtual void releaseWorkspaceMemory(const std::string& workspaceID) = 0;
};

} // namespace tav
