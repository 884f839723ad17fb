#pragma once
// The parts around the pads on the desktop: the edge trackers (with the preferences they obey), the status
// item and the sidebar.
#include "app/AppShell.hpp"
#include "app/ShellViews.hpp"
#include "app/SlideShell.hpp"
#include "pads/PadShell.hpp"
#include "platform/Scheduler.hpp"

#include <gdkmm/pixbuf.h>

#include <functional>
#include <memory>

namespace tav {

class ClickOutsideMonitor;
class DataStore;
class GlobalPrefsStore;
class IconStore;
class LivePads;
class MainScreens;
class NotificationStore;
class Scheduler;
class NotificationsWindowController;
class SidebarController;
class Slides;
class X11EventConnection;

class DesktopShell final : public AppShell, public PadShell, public SlideShell, public ShellViews {
  public:
    // Pops the status item's menu; `closed` runs once it is gone. False when nothing showed.
    using StatusMenu = std::function<bool(std::function<void()> closed)>;

    struct Parts {
        const DataStore& store;
        GlobalPrefsStore& prefs;
        const NotificationStore& notes;
        Scheduler& scheduler;
        SidebarController& sidebar;
        IconStore& icons;
        NotificationsWindowController& notificationsWindow;
        X11EventConnection& connection;
        // The slides the trackers and the status item ask for.
        Slides& slides;
        // Used once pads are made: the window a main pad's sidebar goes into.
        LivePads& live;
        MainScreens& screens;
        ClickOutsideMonitor& monitor;
        StatusMenu statusMenu;
    };
    explicit DesktopShell(Parts parts);
    ~DesktopShell() override;

    // SlideShell
    void attachSidebar(const std::string& padID) override;
    void setSidebarShown(bool shown) override;

    // AppShell, PadShell and SlideShell
    void showTrackers() override;
    // AppShell
    void rebuildTrackers() override;
    void raiseTrackers() override;
    void updateStatusItem() override;
    void appearanceChanged() override;
    void screensChanged() override;

    // ShellViews and SlideShell
    void refreshSidebarIcons() override;
    void refreshSidebarIcon(const std::string& workspaceID) override;
    void refreshStatusImage() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    const DataStore& store_;
    const GlobalPrefsStore& prefs_;
    const NotificationStore& notes_;
    SidebarController& sidebar_;
    IconStore& icons_;
    NotificationsWindowController& notificationsWindow_;
    LivePads& live_;
    // What the status item shows now.
    Glib::RefPtr<Gdk::Pixbuf> statusImageShown_;
};

} // namespace tav
