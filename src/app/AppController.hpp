#pragma once
// The central controller: builds the coordinators of the pads (workspaces, slides, notification intake,
// hotkeys, favourites, settings), runs start-up and termination, and follows the desktop: its active
// desktop, screens, sleep and theme. The decisions need no display: pads, screens, the click monitor and the
// surrounding interface are reached through small interfaces.
#include "app/AppPad.hpp"
#include "app/AppShell.hpp"
#include "app/ClickOutsideMonitor.hpp"
#include "app/Favourites.hpp"
#include "app/HotKeys.hpp"
#include "app/LivePads.hpp"
#include "app/MissionControlObserver.hpp"
#include "app/NotificationIntake.hpp"
#include "app/PadRecipes.hpp"
#include "app/SlideShell.hpp"
#include "app/Slides.hpp"
#include "app/StartupSteps.hpp"
#include "app/WorkspaceSettings.hpp"
#include "app/WorkspaceTraces.hpp"
#include "app/Workspaces.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/Scheduler.hpp"
#include "ui/notifications/NotificationsList.hpp"

#include <memory>

namespace tav {

class DataStore;
class NotificationStore;

struct AppControllerParts {
    DataStore& store;
    Scheduler& scheduler;
    AppPadFactory& padFactory;
    PadRecipes& recipes;
    AppShell& shell;
    // The same shell as the slides see it.
    SlideShell& slideShell;
    NotificationStore& notes;
    ClickOutsideMonitor& monitor;
    MainScreens& screens;
    // The same screens as the pads measure them, and the one the main pad lives on.
    PadScreenSource& padScreens;
    MainPadScreen& mainScreen;
    // The time of the user's input a slide answers.
    const ActiveApp& app;
    StartupSteps& steps;
    HotKeyService& hotKeys;
    MissionControlSource& missionControl;
    // The one list of live pads; the pad factory lists each pad it makes there.
    LivePads& live;
    WorkspaceTraces& traces;
    const NotificationsList& notesList;
    // Where the notification intake posts, and the picture it shows with a workspace's notes.
    Notifier& notifier;
    NotificationIntake::NotificationImageSource notificationImage;
};

class AppController final {
  public:
    static constexpr double missionControlPollSeconds = 0.25;
    static constexpr double appearanceDelaySeconds = 0.1;

    explicit AppController(AppControllerParts parts);
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The coordinators, each answering for one concern; built in this order.
    Favourites favourites;
    WorkspaceSettings settings;
    HotKeys hotKeys;
    Slides slides;
    Workspaces workspaces;
    NotificationIntake intake;

    bool initialized() const { return initialized_; }
    // What the controller was made with.
    const AppControllerParts& parts() const { return parts_; }

    // ---- start-up and termination
    void start();
    void terminate();

    // ---- desktops, screens, sleep and theme
    MissionControlObserver& missionControlObserver() { return missionControlObserver_; }
    // The active desktop changed; handled once the desktop overview has closed.
    void workspaceChanged();
    void monitorMissionControl();
    void handleSpaceChange();
    void screensChanged();
    void themeChanged();
    void applyAppearance();
    void onSystemWake();

  private:
    void scheduleMissionControlPoll();

    AppControllerParts parts_;
    DataStore& store_;
    bool initialized_ = false;
    MissionControlObserver missionControlObserver_;
    TimerHandle monitorMissionControlTimer_;
    // Timers hold this weakly.
    std::shared_ptr<AppController*> self_;
};

} // namespace tav
