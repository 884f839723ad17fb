#pragma once
// The steps the program is asked for but does not have yet, all in one place: each says so in the log the
// first time it is asked for, and answers with the least that keeps the rest running.
#include <set>
#include <string>

namespace tav {

class UnbuiltSteps {
  public:
    // The workspace settings panel: none is ever open, so there is nothing to put away.
    bool settingsPanelShown() const { return false; }
    void hideSettingsPanel(bool) {}

  private:
    void notBuilt(const std::string& name);

    std::set<std::string> logged_;
};

} // namespace tav
