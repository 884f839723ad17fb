#pragma once
// The composition root: makes the stores, the coordinators, the views and the platform services of a run, in
// the order they need each other, and hands each part the others by reference.
#include "app/AppDelegate.hpp"
#include "app/AppMenus.hpp"
#include "app/AppPermissionHost.hpp"
#include "app/AppPromptHost.hpp"
#include "app/AppUpdateController.hpp"
#include "app/ClickOutsideMonitor.hpp"
#include "app/DesktopFollowing.hpp"
#include "app/DesktopObservers.hpp"
#include "app/DesktopPadFactory.hpp"
#include "app/DesktopShell.hpp"
#include "app/DesktopStartupSteps.hpp"
#include "app/DesktopWorkspaceTraces.hpp"
#include "app/Favourites.hpp"
#include "app/GdkMainScreens.hpp"
#include "app/HotKeys.hpp"
#include "app/IndexPageRequests.hpp"
#include "app/LiveMainPads.hpp"
#include "app/LivePads.hpp"
#include "app/NotificationImage.hpp"
#include "app/NotificationIntake.hpp"
#include "app/PadMenuPopups.hpp"
#include "app/RecipeStorePadRecipes.hpp"
#include "app/SettingsSaveWarning.hpp"
#include "app/Slides.hpp"
#include "app/Startup.hpp"
#include "app/StoreFollowers.hpp"
#include "app/TimingSupport.hpp"
#include "app/UsageSignals.hpp"
#include "app/WorkspaceSettings.hpp"
#include "app/Workspaces.hpp"
#include "pads/DataStorePadStore.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/MainPadScreen.hpp"
#include "pads/PadOffloadedViewFactory.hpp"
#include "platform/AppActivation.hpp"
#include "platform/EngineNotificationBus.hpp"
#include "platform/ExternalQueryService.hpp"
#include "platform/FreedesktopNotifier.hpp"
#include "platform/GeoClueLocationSource.hpp"
#include "platform/LaunchAtLoginController.hpp"
#include "platform/ProcessSpawner.hpp"
#include "platform/Relauncher.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11GlobalPointerMonitor.hpp"
#include "platform/X11HotKeyService.hpp"
#include "platform/X11MissionControlSource.hpp"
#include "recipes/IconFetcher.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/RandomSource.hpp"
#include "recipes/RecipeStore.hpp"
#include "recipes/RecipeStoreLookup.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/UserAgentVersionFetcher.hpp"
#include "ui/GtkAlertPresenter.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"
#include "ui/panels/AboutPanel.hpp"
#include "ui/panels/AddRecipeWindowController.hpp"
#include "ui/panels/InfoTextWindowController.hpp"
#include "ui/panels/PopupConfirmWindowController.hpp"
#include "ui/panels/ShortcutWindowController.hpp"
#include "ui/panels/UserAgentWindowController.hpp"
#include "ui/settings/ConfigMenuController.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "web/dialogs/ClientIdentities.hpp"
#include "web/dialogs/GtkPageDialogs.hpp"
#include "web/downloads/DownloadFailureNotice.hpp"
#include "web/downloads/DownloadManager.hpp"
#include "web/downloads/EngineDownloads.hpp"
#include "web/downloads/NativeSavePanel.hpp"
#include "web/engine/PadViewRegistry.hpp"
#include "web/loading/WebProcessRecovery.hpp"
#include "web/notifications/NotificationPermissions.hpp"
#include "web/notifications/WorkerNotes.hpp"
#include "web/pad/StoreWebRecords.hpp"
#include "web/pad/WebContentFactory.hpp"
#include "web/permissions/EngineGeolocation.hpp"
#include "web/permissions/Geolocator.hpp"
#include "web/permissions/PagePermissions.hpp"
#include "web/policy/GioExternalOpener.hpp"

#include <gtkmm/menu.h>

#include <functional>
#include <memory>

namespace tav {

// Made once GTK is up (the application's start-up); start() is left to the caller.
class Program {
  public:
    // crashesInARow: how often the program crashed and was started again just before this run; 0 on a launch.
    Program(std::function<void()> quit, int crashesInARow);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Declared in the order they are made. A member is handed only those above it; where two parts call each
    // other, the earlier one is handed the later one in closeLoops(), once all are made.
    FreedesktopNotifier notifier{MainLoopScheduler::shared()}; // outlives every part that posts or takes its clicks
    SettingsSaveWarning saveWarning;                           // posts through the notifier, from the main loop only
    FileUserDefaults defaults;
    RecipeStore recipes;
    RecipeStoreLookup recipeLookup;
    Scheduler& scheduler;
    UserAgentVersionFetcher versions;
    StoredDocuments documents;
    GlobalPrefsStore prefs;
    IndexPageStore indexPage;
    DataStore store;
    NotificationStore notes;
    SoupIconFetcher iconFetcher{SoupIconFetcher::Limits{}};
    IconStore icons;
    AfterExitSpawner spawner;
    Relauncher relauncher;
    X11EventConnection connection; // the hotkeys, the trackers and the pointer monitor share it
    X11HotKeyService hotKeyService;
    AppActivation activation{hotKeyService};
    X11MissionControlSource missionControl; // never reports: X11 has no desktop overview that tells
    LivePads livePads;
    LiveMainPads mainPads;
    GdkScreenSource screenSource{connection};
    MainPadScreen mainPadScreen{screenSource};
    GdkMainScreens mainScreens;
    std::unique_ptr<RandomSource> workspaceNumbers{makeSystemRandomSource()};
    RecipeStorePadRecipes padRecipes;
    std::unique_ptr<Gtk::Menu> padMenu;
    GtkAlertPresenter alerts;
    GioExternalOpener opener;
    AppUpdateController updates;
    AboutPanel about;
    UsageSignals usage;
    TimingSupport timing;
    ExternalQueryService externalQuery;
    DesktopStartupSteps steps;
    LaunchAtLoginController launchAtLogin;
    X11GlobalPointerMonitor pointer;
    ClickOutsideMonitor monitor;
    // Outlive the pads: their views unsubscribe as they go.
    GeoClueLocationSource locationSource;
    Geolocator geolocator;
    EngineGeolocation engineGeolocation;
    NotificationsWindowController notificationsWindow;
    SidebarController sidebar;

    // The coordinators, each answering for one concern, and the shell around the pads: the slides show the
    // sidebar and the trackers through it, and its trackers and status item slide the pads.
    Slides slides;
    DesktopShell shell;
    DesktopWorkspaceTraces traces;
    Favourites favourites;
    WorkspaceSettings settings;
    HotKeys hotKeys;
    Workspaces workspaces;
    NotificationImages notificationImages;
    NotificationIntake intake;
    // The notes service workers show by themselves go to the workspace whose page they are most likely of.
    WorkerNotes workerNotes;
    // The engine's calls for the notes service workers show by themselves come back here from the start on,
    // and each is found on its pad's page (workerNotes) and handed to the intake.
    EngineNotificationBus engineNotes;
    Startup startup;
    DesktopFollowing following;

    // The sidebar, the status item, the trackers and the live pads follow the stores from here on.
    StoreFollowers followers;
    DesktopObservers observers;
    ShortcutWindowController shortcutWindow;
    InfoTextWindowController infoText;
    UserAgentWindowController userAgentWindow;
    AppMenus menus;
    PadMenuPopups padMenus;
    AddRecipeWindowController favouritePanel;
    IndexPageRequests indexPageRequests;
    StoreWebRecords webRecords;
    PopupConfirmWindowController prompt; // its window is made on the first request
    AppPermissionHost permissionHost;
    PagePermissions pagePermissions;
    AppPromptHost promptHost;
    NativeSavePanel savePanel;
    DownloadManager downloads;
    DownloadFailureNotice downloadFailures;          // through the notifier above
    PadViewRegistry padViews;                        // the pads' views enter it, the downloads name their pad by it
    NotificationPermissions notificationPermissions; // the chains of the pads' views enter it
    EngineDownloads engineDownloads;
    GtkPageDialogs pageDialogs{icons.appIcon()};
    PemClientIdentities clientIdentities; // "<config>/certificates/<host>.pem"
    DataStorePadStore padStore;
    PadOffloadedViewFactory offloadedViews;
    PagesAfterRestart pagesAfterRestart;
    WebContentFactory contents;
    DesktopPadFactory padFactory;
    AppDelegate delegate;
    // The workspace settings panel; `configMenu.hide(true)` fades an open one out.
    ConfigMenuController configMenu;

  private:
    void closeLoops();
};

} // namespace tav
