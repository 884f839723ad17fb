/*
 * Links one pad's notes to the panel that shows them. Reads go from the panel through itemCount
 * and itemAt to the store; clicks go from the panel to the owner's actions, and the resulting
 * store change comes back through notesChanged. All of these find the workspace from currPadID_ at
 * the time of the call, so nothing is cached that could go stale.
 */
#include "ui/notifications/NotificationsWindowController.hpp"

#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "ui/notifications/NotificationsListView.hpp"

namespace tav {

NotificationsWindowController::NotificationsWindowController(const DataStore& store, const NotificationStore& notes)
    : store_(store),
      notes_(notes) {}

void NotificationsWindowController::attachWindow(NotificationsListView& window, std::string padID, Actions actions) {
    // Only borrowed: the panel has to stay alive as long as changes may arrive here.
    notesWindow_ = &window;
    currPadID_ = std::move(padID);
    actions_ = std::move(actions);
    window.onCardClick = [this](std::size_t index) { activate(index, true); };
    window.onCardClose = [this](std::size_t index) { activate(index, false); };
    window.onClearBtnClick = [this] {
        if (const auto workspace = workspaceID(); workspace && actions_.clearAll) actions_.clearAll(*workspace);
    };
}

// Without a panel there is no list to change.
void NotificationsWindowController::notesChanged(const std::string& workspaceID,
                                                 const NotificationStore::NotesChange& change) {
    // An unknown pad gives an empty optional, which differs from every string, so the change is
    // dropped.
    if (!notesWindow_ || this->workspaceID() != workspaceID) return;
    using Kind = NotificationStore::NotesChange::Kind;
    switch (change.kind) {
    case Kind::added:
        notesWindow_->insertTop();
        break;
    case Kind::removed:
        notesWindow_->removeAt(change.index);
        break;
    case Kind::cleared:
        notesWindow_->removeAll();
        break;
    }
}

// Empty when the pad isn't stored; callers then treat the list as having no notes.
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
    // Holds its own copy, so the note stays valid while the action removes the stored one.
    const auto note = itemAt(index);
    // A card of a note already gone leaves nothing to act on.
    if (!note) return;
    // The card goes as the store announces the note's removal.
    if (actions_.activate) actions_.activate(*note, forwardClick);
}

} // namespace tav
