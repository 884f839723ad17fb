#pragma once
// The notifications list as the program reaches it: the pad whose notes it shows, and its rows following the
// stored notes.
#include "state/NotificationStore.hpp"

#include <string>

namespace tav {

class NotificationsList {
  public:
    virtual ~NotificationsList() = default;
    // The main pad whose workspace the list shows; empty while no list is open.
    virtual const std::string& currPadID() const = 0;
    // The list follows each change of the notes the store announces; those of other workspaces pass by.
    virtual void notesChanged(const std::string& workspaceID, const NotificationStore::NotesChange& change) = 0;
};

} // namespace tav
