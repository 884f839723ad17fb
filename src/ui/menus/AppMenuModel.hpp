#pragma once
// The application menu and its preferences submenu as rows: order, titles, check marks and enabled states
// read from the store at every build, and every item's action. No widget is made here.
#include "ui/menus/MenuActions.hpp"
#include "ui/menus/MenuEntry.hpp"

#include "platform/Scheduler.hpp"
#include "state/PadTriggerPlace.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

class DataStore;
class LaunchAtLoginController;
class Relauncher;

class AppMenuModel {
  public:
    AppMenuModel(DataStore& store, MenuActions& actions, Scheduler& scheduler, Relauncher& relauncher,
                 LaunchAtLoginController& launchAtLogin);

    static constexpr const char* kTriggerPlacementView = "TriggerPlacementMenuView";
    static constexpr double kRelaunchDelaySeconds = 0.5;

    // The toggle and the add-space row come only with the status item's menu.
    std::vector<MenuEntry> mainMenu(bool includeToggle, bool withTriggerView);
    std::vector<MenuEntry> preferencesMenu(bool withTriggerView);

    // The place the trigger view shows selected.
    PadTriggerPlace shownTriggerPlace() const;
    // False when the place is already the stored one (nothing happens then).
    bool chooseTriggerPlace(PadTriggerPlace place);

    // The actions, one per item.
    void toggleSlide();
    void relaunchSoon();
    void quit();
    void toggleDisableMouseSlide();
    void toggleAutoSlideOut();
    void toggleHideStatusIcon();
    void toggleLaunchAtLogin();
    void toggleAutoMute();
    void toggleFasterSlide();
    void toggleMultiScreenFollowMouse();
    void clearCache();
    void clearCookies();
    void reset();
    void installUpdate();

  private:
    // A shortcut combination as a key label; only [key code, Carbon mask] counts.
    static void setKeyEquivalent(MenuEntry& entry, const std::vector<std::int64_t>& combo);
    void relaunchNow();

    DataStore& store_;
    MenuActions& actions_;
    Scheduler& scheduler_;
    Relauncher& relauncher_;
    LaunchAtLoginController& launchAtLogin_;
    TimerHandle relaunch_;
};

} // namespace tav
