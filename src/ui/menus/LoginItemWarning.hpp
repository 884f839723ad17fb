#pragma once
// Tells the user that the entry starting the program at login could not be written or removed.
#include <string>

namespace tav {

class LoginItemWarning {
  public:
    virtual ~LoginItemWarning() = default;

    virtual void loginItemNotChanged(const std::string& path, const std::string& reason) = 0;
};

} // namespace tav
