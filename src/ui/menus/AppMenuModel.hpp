#pragma once
// The application menu and its preferences submenu as rows: order, titles, check marks and enabled states
// read from the store at every build, and every item's action, which reaches the owner of its concern. No
// widget is made here.
#include "platform/LifeToken.hpp"
#include "ui/AlertPresenter.hpp"
#include "ui/menus/MenuEntry.hpp"

#include "platform/Scheduler.hpp"
#include "state/PadTriggerPlace.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

class AboutPanel;
class AllPads;
class GlobalPrefsStore;
class StoredDocuments;
class InfoTextWindowController;
class LaunchAtLoginController;
class LoginItemWarning;
class Relauncher;
class ShortcutWindowController;
class TrackersAndStatusItem;
class UpdateOffer;
class WebsiteDataClearing;
class WorkspaceSlides;

class AppMenuModel {
  public:
    struct Parts {
        GlobalPrefsStore& prefs;
        StoredDocuments& documents;
        WorkspaceSlides& slides;
        TrackersAndStatusItem& shell;
        AllPads& pads;
        WebsiteDataClearing& websiteData;
        UpdateOffer& updates;
        ShortcutWindowController& shortcutWindow;
        InfoTextWindowController& infoText;
        AboutPanel& about;
        LoginItemWarning& loginItemWarning;
        // Asks before Reset.
        AlertPresenter& alerts;
        Scheduler& scheduler;
        Relauncher& relauncher;
        LaunchAtLoginController& launchAtLogin;
        // The program's ordinary quit (pads saved, observers removed); called as given, never skipped.
        std::function<void()> quit;
    };
    explicit AppMenuModel(Parts parts);

    static constexpr const char* kTriggerPlacementView = "TriggerPlacementMenuView";
    static constexpr double kRelaunchDelaySeconds = 0.5;
    // The keyboard-shortcut overview the info text window shows.
    static constexpr const char* kShortcutsText = "Shortcuts";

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
    // Asks first; only the question's Reset button goes on to resetNow.
    void reset();
    void resetNow();
    // The question: what goes, Cancel first and so the default, then Reset.
    static Alert resetQuestion();
    static constexpr int kResetButton = 1;
    void installUpdate();

  private:
    // A shortcut combination as a key label; only [key code, Carbon mask] counts.
    static void setKeyEquivalent(MenuEntry& entry, const std::vector<std::int64_t>& combo);
    void relaunchNow();

    Parts parts_;
    GlobalPrefsStore& prefs_;
    TimerHandle relaunch_;
    // A question still open when the menus go answers nobody.
    LifeToken alive_;
};

} // namespace tav
