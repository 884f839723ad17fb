#pragma once
// The steps the program is asked for but does not have yet, all in one place: each says so in the log the
// first time it is asked for, and answers with the least that keeps the rest running.
#include <set>
#include <string>

namespace tav {

class UnbuiltSteps {
  public:
    // Not offloaded: the workspace stays loaded.
    bool setWorkspaceOffloaded();

    // The notifications list window: none is ever open, so there is nothing to refresh.
    std::string notificationsListPadID() const { return {}; }

  private:
    void notBuilt(const std::string& name);

    std::set<std::string> logged_;
};

} // namespace tav
