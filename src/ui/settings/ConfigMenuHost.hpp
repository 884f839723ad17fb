#pragma once
// What the workspace settings panel, the workspace menu and the user-agent window ask of the program. The
// program implements it over the application controller and the live pads. The workspace's switches are not
// here: the panel writes them in the store, and the live pads follow the store.
#include <optional>
#include <string>

namespace tav {

class ConfigMenuHost {
  public:
    virtual ~ConfigMenuHost() = default;

    virtual void showWorkspace(const std::string& workspaceID) = 0;
    // Whether a live controller of the workspace's main pad is shown.
    virtual bool isMainPadShown(const std::string& workspaceID) = 0;
    // Removes the workspace, its pads, its records and its private data.
    virtual void closeWorkspace(const std::string& workspaceID) = 0;
    // Toggles between offloaded and awake; the new offloaded state.
    virtual bool setWorkspaceOffloaded(const std::string& workspaceID) = 0;

    // On the live controller of the workspace's main pad; nothing without one. Back and forward only when
    // the page can go that way.
    enum class PadAction { goHome, goBack, goForward, openExternal };
    virtual void runMainPadAction(const std::string& workspaceID, PadAction action) = 0;
    // Wakes an offloaded main pad, else reloads it.
    virtual void refreshMainPad(const std::string& workspaceID) = 0;

    virtual void showShortcutWindow(const std::string& workspaceID) = 0;
    virtual void showUserAgentWindow(const std::string& workspaceID, const std::string& userAgent) = 0;
    // The panel's menu opened or closed: while it is up, a click outside the pads only closes it.
    virtual void panelMenuShown(bool shown) = 0;
};

} // namespace tav
