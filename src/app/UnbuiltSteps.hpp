#pragma once
// The steps the program is asked for but does not have yet, all in one place: each says so in the log the
// first time it is asked for, and answers with the least that keeps the rest running.
#include <set>
#include <string>

namespace tav {

class UnbuiltSteps {
  public:
    // Index page requests.
    void openLocalFile() { notBuilt("openLocalFile"); }
    void toggleSearchEngineMenu() { notBuilt("toggleSearchEngineMenu"); }
    void popAddCustomRecipe() { notBuilt("popAddCustomRecipe"); }
    void popupEditRecipeMenu() { notBuilt("popupEditRecipeMenu"); }

    // Pads: every request names its address, so each one is logged.
    void openSubPad(const std::string& url);
    // Not handled: the key goes on to the page.
    bool handlePadShortcut();
    // Not offloaded: the workspace stays loaded.
    bool setWorkspaceOffloaded();

    // Application activation: the program counts as always active, and nothing is raised or hidden.
    bool isAppActive();
    void activateApp() { notBuilt("activateApp"); }
    void deactivateApp() { notBuilt("deactivateApp"); }
    void hideApp() { notBuilt("hideApp"); }

    // Start-up steps.
    void addObservers() { notBuilt("desktop, screen, sleep and theme observers"); }
    void registerAllHotKeys() { notBuilt("global shortcuts"); }

    // The notifications list window: none is ever open, so there is nothing to refresh.
    std::string notificationsListPadID() const { return {}; }

  private:
    void notBuilt(const std::string& name);

    std::set<std::string> logged_;
};

} // namespace tav
