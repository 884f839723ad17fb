#pragma once
// What the pads ask of the program: the controller, the shell around the pads, the sidebar and the screens.
#include "pads/PadHost.hpp"

#include <sigc++/connection.h>

#include <functional>
#include <memory>

namespace Gtk {
class Menu;
}

namespace tav {

class AppActivation;
class AppController;
class DesktopShell;
class GdkScreenSource;
class LivePads;
class SidebarController;

class AppPadHost final : public PadHost {
  public:
    // Pops the application menu from a pad's side strip; `closed` runs once it is gone.
    using MainMenu = std::function<bool(std::function<void()> closed)>;

    AppPadHost(AppController& app, DesktopShell& shell, SidebarController& sidebar, LivePads& live,
               GdkScreenSource& screens, AppActivation& activation, Gtk::Menu& padMenu, MainMenu mainMenu);
    ~AppPadHost() override;
    AppPadHost(const AppPadHost&) = delete;
    AppPadHost& operator=(const AppPadHost&) = delete;

    bool anyPadInFullscreen() const override;
    std::optional<PadScreen> currMainScreen() const override;
    void setCurrMainScreen(const PadScreen& screen) override;
    void closePad(const std::string& padID, bool closeWorkspace) override;
    bool handlePadShortcut(const PadKeyEvent& event) override;
    bool setWorkspaceOffloaded(const std::string& workspaceID) override;
    void turnIntoMainPad(const std::string& padID) override;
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
    void popUpPadMenu(PadMenuBinding binding) override;
    bool isAppActive() const override;
    void activateApp() override;
    void deactivateApp() override;
    void hideApp() override;
    std::uint32_t userEventTime() const override;
    void openInBrowser(const std::string& url) override;

  private:
    void unbindPadMenu();

    AppController& app_;
    DesktopShell& shell_;
    SidebarController& sidebar_;
    LivePads& live_;
    GdkScreenSource& screens_;
    AppActivation& activation_;
    Gtk::Menu& padMenu_;
    MainMenu mainMenu_;
    // The pad the menu's items act for, from its pop-up until just after it closed.
    std::shared_ptr<PadMenuBinding> bound_;
    sigc::connection unbindLater_;
};

} // namespace tav
