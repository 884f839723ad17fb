#pragma once
// What the pads ask of the application controller, which implements this.
#include "pads/PadKeyCommand.hpp"
#include "pads/PadScreen.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tav {

class PadControllerMain;

// What a sub pad's context menu does while it is up; an item without its action stays unbound.
struct PadMenuBinding {
    bool canGoBack = false;
    bool canGoForward = false;
    std::function<void()> back, forward, reload, close;
    double alpha = 1.0;
    std::function<void(double)> setAlpha;
};

class PadHost {
  public:
    virtual ~PadHost() = default;

    // Pads and screens.
    virtual bool anyPadInFullscreen() const = 0;
    virtual std::optional<PadScreen> currMainScreen() const = 0;
    virtual void setCurrMainScreen(const PadScreen& screen) = 0;

    virtual void closePad(const std::string& padID, bool closeWorkspace) = 0;
    virtual bool handlePadShortcut(const PadKeyEvent& event) = 0;
    // A toggle: true when the workspace is now offloaded.
    virtual bool setWorkspaceOffloaded(const std::string& workspaceID) = 0;
    // Runs later, on the main loop: the sub pad becomes the main pad of a workspace of its own.
    virtual void turnIntoMainPad(const std::string& padID) = 0;

    virtual void armClickOutsideMonitor() = 0;

    // Edge trackers.
    virtual void showTrackers() = 0;
    virtual void raiseTrackers() = 0;
    virtual void rebuildTrackers() = 0;

    // Sidebar and status item.
    virtual void attachSidebar(PadControllerMain& controller) = 0;
    virtual void setSidebarShown(bool shown) = 0;
    virtual void refreshSidebarIcons() = 0; // recount, rescale and refresh after a side change
    virtual void updateStatusItemImage() = 0;
    // The application menu from the side strip (settings panel hidden first, sidebarMenuShown while up).
    virtual void showPadMainMenu(bool fromRightClick) = 0;
    virtual bool sidebarMenuShown() const = 0;
    // The pads' context menu at the pointer, bound to one pad until it has closed.
    virtual void popUpPadMenu(PadMenuBinding binding) = 0;

    // Application activation.
    virtual bool isAppActive() const = 0;
    virtual void activateApp() = 0;
    virtual void deactivateApp() = 0;
    virtual void hideApp() = 0;
    // The X time of the user's latest input the program saw, its global shortcuts included: a pad brought
    // forward for it takes the keyboard.
    virtual std::uint32_t userEventTime() const = 0;

    // The shared opener (the user's own click).
    virtual void openInBrowser(const std::string& url) = 0;
};

} // namespace tav
