#pragma once
// What a pad's page notifications need from the rest of the program: the notification store, the stored
// workspaces, the sidebar and status image, the notifications list and the desktop notification.
#include "ui/NotificationInfo.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

class WebNotificationHost {
  public:
    virtual ~WebNotificationHost() = default;
    // The application has finished starting; earlier notifications are dropped.
    virtual bool initialized() const = 0;
    // False when the workspace already holds a note with that id.
    virtual bool addNotification(const NotificationInfo& note) = 0;
    virtual std::optional<std::string> mainPadID(const std::string& workspaceID) const = 0;
    // Sidebar badges and the status item's image.
    virtual void refreshBadges() = 0;
    // The pad whose notes the open list shows; empty when the list is closed.
    virtual std::string notificationsListPadID() const = 0;
    virtual void reloadNotificationsList() = 0;
    // Posts the desktop notification for the stored note with that id.
    virtual void deliverUserNotification(const std::string& workspaceID, std::uint64_t id) = 0;
    // A note the page shim raised, read at the edge.
    virtual void receiveWebNotification(const NotificationInfo& note) = 0;
};

} // namespace tav
