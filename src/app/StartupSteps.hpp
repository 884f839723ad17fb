#pragma once
// Start-up and shut-down steps that belong to other parts of the program. Each does the least here and
// is replaced by its owner; the controller only fixes their order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class StartupSteps {
  public:
    virtual ~StartupSteps() = default;

    virtual void setupUpdates() {}
    // Recipe list and its download, waiting at most the start-up wait.
    virtual void loadRecipes() {}
    virtual void refreshDarkTheme() {}
    virtual void registerExternalCommands() {}
    // Crash reports and usage analytics stay off while their settings are empty.
    virtual void startReporting() {}
    virtual void buildOpacityMenu() {}
    virtual void addObservers() {}
    virtual void removeObservers() {}
    virtual void registerAllHotKeys() {}
    virtual bool isJustLoggedIn() { return false; }
    virtual void sendLaunchSignal() {}
    virtual void pruneUnusedDataStores() {}
    // Posted to the main loop after start-up has returned.
    virtual void startUpdateChecks() {}
};

// Screens by display number, primary first.
class MainScreens {
  public:
    virtual ~MainScreens() = default;
    virtual std::vector<std::uint32_t> screenNumbers() const = 0;
    // None when the pointer is on no screen.
    virtual std::optional<std::uint32_t> screenUnderMouse() const = 0;
    // The side where the desktop panel reserves space: "left", "right", "top" or "bottom".
    virtual std::optional<std::string> dockOrientation() const = 0;
};

} // namespace tav
