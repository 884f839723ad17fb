#pragma once
// Puts the real pad controllers and windows behind the application controller's pad interface, and
// answers what the pads ask of the application (their host) and of the stored state.
#include "app/AppPad.hpp"
#include "app/StartupSteps.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tav {

class AppController;
class AppShell;
class Pad;
class DataStore;
class RecipeStore;
class SidebarController;

class PadsBridge final : public AppPadFactory {
  public:
    // indexPageURL: the file address of the index page, whose messages the bridge hands to the controller.
    PadsBridge(DataStore& store, RecipeStore& recipes, AppShell& shell, SidebarController& sidebar,
               const std::string& indexPageURL);
    ~PadsBridge() override;

    void setController(AppController& controller);
    std::shared_ptr<AppPad> makePad(const std::string& padID, bool isMainPad) override;
    MainScreens& screens();
    // The window of the live pad controller with that id; null when none.
    Pad* padWindow(const std::string& padID) const;
    // Pops the application menu from a pad's side strip; `closed` runs once it is gone.
    void setPadMainMenu(std::function<bool(std::function<void()> closed)> show);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tav
