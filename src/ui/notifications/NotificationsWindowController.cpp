#include "ui/notifications/NotificationsWindowController.hpp"

#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "ui/notifications/NotificationsListView.hpp"

namespace tav {

NotificationsWindowController::NotificationsWindowController(const DataStore& store, const NotificationStore& notes)
    : store_(store), notes_(notes) {}

void NotificationsWindowController::attachWindow(NotificationsListView& window, std::string padID, Actions actions) {
    notesWindow_ = &window;
    currPadID_ = std::move(padID);
    actions_ = std::move(actions);
    window.onCardClick = [this](std::size_t index) { activate(index, true); };
    window.onCardClose = [this](std::size_t index) { activate(index, false); };
    window.onClearBtnClick = [this] {
        if (const auto workspace = workspaceID(); workspace && actions_.clearAll) actions_.clearAll(*workspace);
        clear();
    };
}

// Without a panel there is no list to change.
void NotificationsWindowController::reload() {
    if (notesWindow_) notesWindow_->insertTop();
}

void NotificationsWindowController::removeItem(std::size_t index) {
    if (notesWindow_) notesWindow_->removeAt(index);
}

void NotificationsWindowController::clear() {
    if (notesWindow_) notesWindow_->removeAll();
}

std::optional<std::string> NotificationsWindowController::workspaceID() const {
    const auto pad = store_.padInfos().find(currPadID_);
    if (pad == store_.padInfos().end()) return std::nullopt;
    return pad->second.workspaceID;
}

std::size_t NotificationsWindowController::itemCount() const {
    const auto workspace = workspaceID();
    return workspace ? notes_.count(*workspace) : 0;
}

std::optional<NotificationInfo> NotificationsWindowController::itemAt(std::size_t index) const {
    const auto workspace = workspaceID();
    return workspace ? notes_.noteAt(*workspace, index) : std::nullopt;
}

void NotificationsWindowController::activate(std::size_t index, bool forwardClick) {
    const auto note = itemAt(index);
    // A card of a note already gone leaves nothing to act on.
    if (!note) return;
    if (actions_.activate) actions_.activate(*note, forwardClick);
    removeItem(index);
}

} // namespace tav
