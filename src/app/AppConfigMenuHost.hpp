#pragma once
// What the workspace settings panel, the workspace menu and the user-agent window ask of the program,
// answered from the application controller, the live pad controllers and the other panels.
#include "ui/settings/ConfigMenuHost.hpp"

namespace tav {

class AppController;
class DataStore;
class LivePads;
class PadWorkspaces;
class ShortcutWindowController;
class UserAgentWindowController;

class AppConfigMenuHost final : public ConfigMenuHost {
  public:
    AppConfigMenuHost(AppController& controller, DataStore& store, LivePads& pads, PadWorkspaces& padHost,
                      ShortcutWindowController& shortcutWindow, UserAgentWindowController& userAgentWindow);

    void showWorkspace(const std::string& workspaceID) override;
    bool isMainPadShown(const std::string& workspaceID) override;
    void closeWorkspace(const std::string& workspaceID) override;
    bool setWorkspaceOffloaded(const std::string& workspaceID) override;
    void runMainPadAction(const std::string& workspaceID, PadAction action) override;
    void refreshMainPad(const std::string& workspaceID) override;
    void showShortcutWindow(const std::string& workspaceID) override;
    void showUserAgentWindow(const std::string& workspaceID, const std::string& userAgent) override;
    void panelMenuShown(bool shown) override;

  private:
    AppController& controller_;
    DataStore& store_;
    LivePads& pads_;
    PadWorkspaces& padHost_;
    ShortcutWindowController& shortcutWindow_;
    UserAgentWindowController& userAgentWindow_;
};

} // namespace tav
