#pragma once
// The owner of the list of a workspace's web notifications beside its main pad. No list window is ever made
// and no pad is ever named, so the calls that would change the list return at once and `currPadID` never
// matches a pad: notes reach the user through the sidebar badges and desktop notifications instead.
#include <cstddef>
#include <string>

namespace tav {

class DataStore;
class NotificationStore;

class NotificationsWindowController {
  public:
    NotificationsWindowController(const DataStore& store, const NotificationStore& notes);

    // The main pad whose workspace the list shows; empty while no list is open.
    const std::string& currPadID() const { return currPadID_; }
    bool animating() const { return animating_; }

    // The newest note goes on top.
    void reload();
    void removeItem(std::size_t index);
    void clear();
    // Notes of the workspace of the pad `currPadID`; 0 when that pad or its notes are missing.
    std::size_t itemCount() const;

  private:
    const DataStore& store_;
    const NotificationStore& notes_;
    std::string currPadID_;
    bool animating_ = false;
};

} // namespace tav
