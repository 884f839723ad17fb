#pragma once
// The program's start-up, shut-down and wake steps, each calling the part that owns it.
#include "app/StartupSteps.hpp"
#include "platform/SetOnce.hpp"

namespace Gtk {
class Menu;
}

namespace tav {

class AppUpdateController;
class DataStore;
class DesktopObservers;
class ExternalQueryService;
class FileUserDefaults;
class StoredDocuments;
class RecipeStore;
class SettingsSaveWarning;
class UsageSignals;

class DesktopStartupSteps final : public StartupSteps {
  public:
    // The copies the store keeps are files in the defaults' folder; `warning` tells of them.
    DesktopStartupSteps(RecipeStore& recipes, const DataStore& store, const StoredDocuments& documents,
                        const FileUserDefaults& defaults, SettingsSaveWarning& warning, Gtk::Menu& padMenu,
                        AppUpdateController& updates, UsageSignals& usage, ExternalQueryService& externalQuery);
    // The observers call the desktop following, which reads the theme through these steps: given once, before
    // the start-up adds them.
    void setObservers(DesktopObservers& observers) { observers_.set(observers); }

    void loadRecipes() override;
    void tellKeptCopies() override;
    void pruneUnusedDataStores() override;
    void readDarkTheme() override;
    void buildOpacityMenu() override;

    void setupUpdates() override;
    void registerExternalCommands() override;
    void startReporting() override;
    void addObservers() override;
    void removeObservers() override;
    bool isJustLoggedIn() override;
    void sendLaunchSignal() override;
    void startUpdateChecks() override;
    void sendAwakeSignal() override;
    void checkForUpdateNow() override;
    void downloadRecipesInBackground() override;

  private:
    RecipeStore& recipes_;
    const DataStore& store_;
    const StoredDocuments& documents_;
    const FileUserDefaults& defaults_;
    SettingsSaveWarning& warning_;
    Gtk::Menu& padMenu_;
    AppUpdateController& updates_;
    UsageSignals& usage_;
    ExternalQueryService& externalQuery_;
    SetOnce<DesktopObservers&> observers_;
};

} // namespace tav
