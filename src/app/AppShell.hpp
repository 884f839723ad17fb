#pragma once
// The parts around the pads that the application controller refreshes: sidebar, notifications list,
// status item, edge trackers and the web data kept per workspace.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

class AppShell {
  public:
    virtual ~AppShell() = default;

    // Sidebar.
    virtual void setSidebarShown(bool shown) = 0;
    virtual void refreshSidebarIcons() = 0;
    virtual void refreshSidebarIcon(const std::string& workspaceID) = 0;
    // A page's icon becomes its workspace's picture wherever the workspace is shown; the heavier weight wins.
    virtual void loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                                   std::int64_t weight) = 0;
    // A workspace that takes a new id keeps its sidebar icon and cached pictures.
    virtual void renameWorkspace(const std::string& oldID, const std::string& newID) = 0;

    // Notifications list: the pad whose notes it shows, empty when none.
    virtual std::string notificationsListPadID() const = 0;
    virtual void clearNotificationsList() = 0;
    virtual void reloadNotificationsList() = 0;
    virtual void removeNotificationsListItem(std::size_t index) = 0;

    // Status item.
    virtual void updateStatusItem() = 0;
    virtual void refreshStatusImage() = 0;

    // What a closed workspace leaves behind: its private website data, its cached icons.
    virtual void removeWorkspaceData(const std::string& workspaceID) = 0;
    virtual void forgetWorkspaceIcons(const std::string& workspaceID) = 0;

    // Edge trackers.
    virtual void rebuildTrackers() = 0;
    virtual void showTrackers() = 0;
    virtual void raiseTrackers() = 0;

    // The add icon in the form of the current system appearance.
    virtual void refreshAddIcon() = 0;

    // Web data: a workspace's private website data, its folder and its cached store.
    virtual void removePrivateWebsiteData(const std::string& workspaceID) = 0;
    // An offloaded workspace's pages are gone: what they held is given back (its engine context, freed heap).
    virtual void releaseWorkspaceMemory(const std::string& workspaceID) = 0;
};

} // namespace tav
