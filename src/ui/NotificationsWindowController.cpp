#include "ui/NotificationsWindowController.hpp"

#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"

namespace tav {

NotificationsWindowController::NotificationsWindowController(const DataStore& store, const NotificationStore& notes)
    : store_(store), notes_(notes) {}

// No list window is ever made, so there is no list to change.
void NotificationsWindowController::reload() {}
void NotificationsWindowController::removeItem(std::size_t) {}
void NotificationsWindowController::clear() {}

std::size_t NotificationsWindowController::itemCount() const {
    const auto pad = store_.padInfos().find(currPadID_);
    if (pad == store_.padInfos().end()) return 0;
    return notes_.count(pad->second.workspaceID);
}

} // namespace tav
