#pragma once
// Follows the desktop around the pads: its active desktop (once the desktop overview has closed), its screens,
// its theme and waking from sleep. The decisions need no display: pads, screens and the surrounding interface
// are reached through small interfaces.
#include "app/AppShell.hpp"
#include "app/ClickOutsideMonitor.hpp"
#include "app/LivePads.hpp"
#include "app/MissionControlObserver.hpp"
#include "app/PadRecipes.hpp"
#include "app/Slides.hpp"
#include "app/StartupSteps.hpp"
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"

#include <memory>

namespace tav {

class DataStore;
class GlobalPrefsStore;

class DesktopFollowing final {
  public:
    static constexpr double missionControlPollSeconds = 0.25;
    static constexpr double appearanceDelaySeconds = 0.1;

    struct Parts {
        const DataStore& store;
        GlobalPrefsStore& prefs;
        Scheduler& scheduler;
        ClickOutsideMonitor& monitor;
        LivePads& live;
        AppShell& shell;
        MainScreens& screens;
        // The theme is read again, and a wake checks for updates and recipes, through the start-up's steps.
        StartupSteps& steps;
        PadRecipes& recipes;
        MissionControlSource& missionControl;
        Slides& slides;
    };
    explicit DesktopFollowing(Parts parts);
    ~DesktopFollowing();
    DesktopFollowing(const DesktopFollowing&) = delete;
    DesktopFollowing& operator=(const DesktopFollowing&) = delete;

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

    Parts parts_;
    MissionControlObserver missionControlObserver_;
    TimerHandle monitorMissionControlTimer_;
    // Timers watch it.
    LifeToken alive_;
};

} // namespace tav
