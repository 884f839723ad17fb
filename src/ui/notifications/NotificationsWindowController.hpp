#pragma once
// The notifications list: the panel of a workspace's web notifications beside its main pad, its cards,
// header and scroller, and NotificationsPanelLayout, which decides what the list shows and where without a
// display. This controller owns the list and answers the program's calls.
//
// The owner of the list of a workspace's web notifications beside its main pad. No list window is ever made
// and no pad is ever named, so the calls that would change the list return at once and `currPadID` never
// matches a pad: notes reach the user through the sidebar badges and desktop notifications instead.
#include "state/NotificationInfo.hpp"
#include "ui/notifications/NotificationsList.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tav {

class DataStore;
class NotificationStore;
class NotificationsListView;

class NotificationsWindowController final : public NotificationsList {
  public:
    // What a card's click or close means outside the list: `forwardClick` tells a click on the card from
    // its close button. The note must be gone from the store when `activate` returns.
    struct Actions {
        std::function<void(const NotificationInfo& note, bool forwardClick)> activate;
        std::function<void(const std::string& workspaceID)> clearAll;
    };

    NotificationsWindowController(const DataStore& store, const NotificationStore& notes);

    // Hands the list a panel showing the notes of the workspace of `padID`.
    void attachWindow(NotificationsListView& window, std::string padID, Actions actions);

    const std::string& currPadID() const override { return currPadID_; }
    bool animating() const { return animating_; }

    void notesChanged(const std::string& workspaceID, const NotificationStore::NotesChange& change) override;
    // Notes of the workspace of the pad `currPadID`; 0 when that pad or its notes are missing.
    std::size_t itemCount() const;
    std::optional<NotificationInfo> itemAt(std::size_t index) const;

  private:
    std::optional<std::string> workspaceID() const;
    void activate(std::size_t index, bool forwardClick);

    NotificationsListView* notesWindow_ = nullptr;
    Actions actions_;
    const DataStore& store_;
    const NotificationStore& notes_;
    std::string currPadID_;
    bool animating_ = false;
};

} // namespace tav
