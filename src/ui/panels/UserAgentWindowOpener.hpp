#pragma once
// Opening the window in which the user types a workspace's own browser identity, as the workspace menu asks
// it. The window's controller implements it.
#include <string>

namespace tav {

class UserAgentWindowOpener {
  public:
    virtual ~UserAgentWindowOpener() = default;
    // `userAgent`: a built-in name shows its full identity text, anything else as it is. Ignored while
    // shown or fading.
    virtual void show(const std::string& workspaceID, const std::string& userAgent) = 0;
};

} // namespace tav
