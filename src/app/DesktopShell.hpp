#pragma once
// The parts around the pads on the desktop: the edge trackers (with the preferences they obey) and the
// status item, the sidebar and the notifications list.
#include "app/AppShell.hpp"
#include "app/trackers/MouseScreenTrackerHost.hpp"
#include "platform/Scheduler.hpp"

#include <functional>
#include <memory>

namespace tav {

class AppController;
class ClickOutsideMonitor;
class DataStore;
class IconStore;
class MainScreens;
class Scheduler;
class NotificationsWindowController;
class SidebarController;
class X11EventConnection;

class DesktopShell final : public AppShell, public MouseScreenTrackerHost {
  public:
    // Pops the status item's menu; `closed` runs once it is gone. False when nothing showed.
    using StatusMenu = std::function<bool(std::function<void()> closed)>;

    struct Parts {
        DataStore& store;
        Scheduler& scheduler;
        SidebarController& sidebar;
        IconStore& icons;
        NotificationsWindowController& notificationsWindow;
        X11EventConnection& connection;
        // Used once the program runs: the slides the trackers and the status item ask for.
        AppController& controller;
        MainScreens& screens;
        ClickOutsideMonitor& monitor;
        StatusMenu statusMenu;
    };
    explicit DesktopShell(Parts parts);
    ~DesktopShell() override;
    const NotificationsWindowController& notificationsWindow() const { return notificationsWindow_; }

    // AppShell
    void setSidebarShown(bool shown) override;
    void refreshSidebarIcons() override;
    void refreshSidebarIcon(const std::string& workspaceID) override;
    void loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                           std::int64_t weight) override;
    void renameWorkspace(const std::string& oldID, const std::string& newID) override;
    std::string notificationsListPadID() const override;
    void clearNotificationsList() override;
    void reloadNotificationsList() override;
    void removeNotificationsListItem(std::size_t index) override;
    void updateStatusItem() override;
    void refreshStatusImage() override;
    void removeWorkspaceData(const std::string& workspaceID) override;
    void forgetWorkspaceIcons(const std::string& workspaceID) override;
    void rebuildTrackers() override;
    void showTrackers() override;
    void raiseTrackers() override;
    void refreshAddIcon() override;
    void removePrivateWebsiteData(const std::string& workspaceID) override;
    void releaseWorkspaceMemory(const std::string& workspaceID) override;
    static constexpr double kTrimDelaySeconds = 1.0;

    // MouseScreenTrackerHost
    bool disableMouseSlide() const override;
    bool disableBothEdgeSlide() const override;
    bool triggerPlaceIsCorner() const override;
    bool followsScreen() const override;
    bool isSlidIn() const override;
    int mainPosition() const override;
    void setMainPosition(int position) override;
    std::optional<std::uint32_t> currMainScreen() const override;
    std::optional<std::string> dockOrientation() const override;
    void slideInCurrentWorkspace() override;
    void slideOut() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    DataStore& store_;
    SidebarController& sidebar_;
    IconStore& icons_;
    NotificationsWindowController& notificationsWindow_;
    AppController& controller_;
    MainScreens& screens_;
    Scheduler& scheduler_;
    TimerHandle trim_;
};

} // namespace tav
