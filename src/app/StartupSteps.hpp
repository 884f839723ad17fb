#pragma once
// Start-up, shut-down and wake steps that belong to other parts of the program; the start-up and the desktop
// following only fix their order. The program object implements every one, or names it there as not built yet.
#include "platform/Geometry.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class StartupSteps {
  public:
    virtual ~StartupSteps() = default;

    virtual void setupUpdates() = 0;
    // Recipe list and its download, waiting at most the start-up wait.
    virtual void loadRecipes() = 0;
    // After the stored state is loaded: the user learns of the copies it kept of documents it could not use, of
    // the workspaces that start private because their settings were lost, and of those kept without their lost
    // pads.
    virtual void tellKeptCopies() = 0;
    virtual void readDarkTheme() = 0;
    virtual void registerExternalCommands() = 0;
    // Crash reports and usage analytics stay off while their settings are empty.
    virtual void startReporting() = 0;
    virtual void buildOpacityMenu() = 0;
    virtual void addObservers() = 0;
    virtual void removeObservers() = 0;
    virtual bool isJustLoggedIn() = 0;
    virtual void sendLaunchSignal() = 0;
    virtual void pruneUnusedDataStores() = 0;
    // Posted to the main loop after start-up has returned.
    virtual void startUpdateChecks() = 0;

    // After a wake from sleep.
    virtual void sendAwakeSignal() = 0;
    virtual void checkForUpdateNow() = 0;
    // Without waiting for the answer.
    virtual void downloadRecipesInBackground() = 0;
};

// Screens by display number, primary first.
class MainScreens {
  public:
    virtual ~MainScreens() = default;
    virtual std::vector<std::uint32_t> screenNumbers() const = 0;
    // None when the pointer is on no screen.
    virtual std::optional<std::uint32_t> screenUnderMouse() const = 0;
    // The screen's full frame; none for a screen that is gone.
    virtual std::optional<Rect> screenFrame(std::uint32_t number) const = 0;
    // The side where the desktop panel reserves space: "left", "right", "top" or "bottom".
    virtual std::optional<std::string> dockOrientation() const = 0;
    // The frame a page asked for its new window (root coordinates, zero where it asked nothing), placed on the
    // screen of the opener's frame, else the one under the mouse, else the first; zero when there is none.
    virtual Rect requestedFrame(const Rect& pageFrame, std::optional<Rect> openerFrame) const = 0;
};

} // namespace tav
