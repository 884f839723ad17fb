#pragma once
// The notifications list as the coordinators reach it: the pad whose notes it shows, and its rows.
#include <cstddef>
#include <string>

namespace tav {

class NotificationsList {
  public:
    virtual ~NotificationsList() = default;
    // The main pad whose workspace the list shows; empty while no list is open.
    virtual const std::string& currPadID() const = 0;
    // The newest note goes on top.
    virtual void reload() = 0;
    virtual void removeItem(std::size_t index) = 0;
    virtual void clear() = 0;
};

} // namespace tav
