#pragma once
// The parts around the pads that the application controller refreshes: sidebar, notifications list,
// status item and edge trackers. Each has its own owner; until one is built its calls do nothing.
#include <cstddef>
#include <string>

namespace tav {

class AppShell {
  public:
    virtual ~AppShell() = default;

    // Sidebar.
    virtual void setSidebarShown(bool) {}
    virtual void refreshSidebarIcons() {}
    virtual void refreshSidebarIcon(const std::string& /*workspaceID*/) {}

    // Notifications list: the pad whose notes it shows, empty when none.
    virtual std::string notificationsListPadID() const { return {}; }
    virtual void clearNotificationsList() {}
    virtual void reloadNotificationsList() {}
    virtual void removeNotificationsListItem(std::size_t /*index*/) {}

    // Status item.
    virtual void updateStatusItem() {}
    virtual void refreshStatusImage() {}

    // Edge trackers.
    virtual void rebuildTrackers() {}
    virtual void showTrackers() {}
};

} // namespace tav
