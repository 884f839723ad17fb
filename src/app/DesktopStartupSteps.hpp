#pragma once
// The program's start-up steps: those that have an owner call it; the rest go to the steps not built yet.
#include "app/StartupSteps.hpp"

namespace Gtk {
class Menu;
}

namespace tav {

class AppUpdateController;
class DataStore;
class ExternalQueryService;
class RecipeStore;
class UnbuiltSteps;
class UsageSignals;

class DesktopStartupSteps final : public StartupSteps {
  public:
    DesktopStartupSteps(RecipeStore& recipes, const DataStore& store, Gtk::Menu& padMenu, UnbuiltSteps& unbuilt,
                        AppUpdateController& updates, UsageSignals& usage, ExternalQueryService& externalQuery);

    void loadRecipes() override;
    void pruneUnusedDataStores() override;
    void refreshDarkTheme() override;
    void buildOpacityMenu() override;

    void setupUpdates() override;
    void registerExternalCommands() override;
    void startReporting() override;
    void addObservers() override;
    void removeObservers() override;
    bool isJustLoggedIn() override;
    void sendLaunchSignal() override;
    void startUpdateChecks() override;

  private:
    RecipeStore& recipes_;
    const DataStore& store_;
    Gtk::Menu& padMenu_;
    UnbuiltSteps& unbuilt_;
    AppUpdateController& updates_;
    UsageSignals& usage_;
    ExternalQueryService& externalQuery_;
};

} // namespace tav
