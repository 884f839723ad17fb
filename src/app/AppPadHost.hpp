#pragma once
// What the pads ask of the program: the controller, the shell around the pads, the sidebar and the screens.
#include "pads/PadHost.hpp"

#include <functional>

namespace tav {

class AppController;
class AppShell;
class GdkScreenSource;
class LivePads;
class SidebarController;
class UnbuiltSteps;

class AppPadHost final : public PadHost {
  public:
    // Pops the application menu from a pad's side strip; `closed` runs once it is gone.
    using MainMenu = std::function<bool(std::function<void()> closed)>;

    AppPadHost(AppController& app, AppShell& shell, SidebarController& sidebar, LivePads& live,
               GdkScreenSource& screens, UnbuiltSteps& unbuilt, MainMenu mainMenu);

    bool anyPadInFullscreen() const override;
    std::optional<PadScreen> currMainScreen() const override;
    void setCurrMainScreen(const PadScreen& screen) override;
    void closePad(const std::string& padID, bool closeWorkspace) override;
    bool handlePadShortcut(const PadKeyEvent& event) override;
    bool setWorkspaceOffloaded(const std::string& workspaceID) override;
    void armClickOutsideMonitor() override;
    void showTrackers() override;
    void raiseTrackers() override;
    void rebuildTrackers() override;
    void attachSidebar(PadControllerMain& controller) override;
    void setSidebarShown(bool shown) override;
    void refreshSidebarIcons() override;
    void updateStatusItemImage() override;
    void showPadMainMenu(bool fromRightClick) override;
    bool sidebarMenuShown() const override;
    bool isAppActive() const override;
    void activateApp() override;
    void deactivateApp() override;
    void hideApp() override;
    void openInBrowser(const std::string& url) override;

  private:
    AppController& app_;
    AppShell& shell_;
    SidebarController& sidebar_;
    LivePads& live_;
    GdkScreenSource& screens_;
    UnbuiltSteps& unbuilt_;
    MainMenu mainMenu_;
};

} // namespace tav
