#pragma once
// The central controller: owns the live pad controllers, runs start-up, and decides which workspace is
// shown and when the pads slide in or out. The decisions need no display: pads, screens, the click
// monitor and the surrounding interface are reached through small interfaces.
#include "app/AppPad.hpp"
#include "app/AppShell.hpp"
#include "app/ClickOutsideMonitor.hpp"
#include "app/MissionControlObserver.hpp"
#include "app/PadRecipes.hpp"
#include "app/StartupSteps.hpp"
#include "app/WorkspaceLoadQueue.hpp"

#include "pads/PadKeyCommand.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/Notifier.hpp"
#include "platform/Scheduler.hpp"
#include "recipes/FavouriteActions.hpp"
#include "recipes/IndexPageHost.hpp"
#include "state/NotificationInfo.hpp"
#include "state/PadTriggerPlace.hpp"
#include "state/WorkspacePrefs.hpp"
#include "ui/panels/PermissionAnswers.hpp"
#include "ui/panels/ShortcutHotKeys.hpp"
#include "web/WebNotificationHost.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class DataStore;
class NotificationStore;

struct AppControllerParts {
    DataStore& store;
    Scheduler& scheduler;
    AppPadFactory& padFactory;
    PadRecipes& recipes;
    AppShell& shell;
    NotificationStore& notes;
    ClickOutsideMonitor& monitor;
    MainScreens& screens;
    StartupSteps& steps;
    HotKeyService& hotKeys;
    MissionControlSource& missionControl;
};

class AppController final : public WebNotificationHost,
                            public FavouriteActions,
                            public IndexPageHost,
                            public ShortcutHotKeys,
                            public PermissionAnswers {
  public:
    static constexpr double showPauseSeconds = 0.5;
    static constexpr double clearNotesDelaySeconds = 0.25;

    explicit AppController(AppControllerParts parts);
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // ---- state
    bool freeze = false;
    bool initialized() const { return initialized_; }
    // What the controller was made with.
    const AppControllerParts& parts() const { return parts_; }
    const std::vector<std::shared_ptr<AppPad>>& pads() const { return pads_; }
    std::shared_ptr<AppPad> padController(const std::string& padID) const;

    std::optional<std::uint32_t> currMainScreen() const { return currMainScreen_; }
    void setCurrMainScreen(std::optional<std::uint32_t> screenNumber);

    // ---- start-up and termination
    void start();
    void restoreMainScreen();
    // The shown workspace's pads (the index pad only when it is the one shown) now, the others queued.
    void loadPads();
    // A pad's page finished or failed its load; the focused workspace's lets the queued ones follow.
    void pageLoadEnded(const std::string& padID);
    bool workspaceQueued(const std::string& workspaceID) const { return loadQueue_.queued(workspaceID); }
    void terminate();
    // Drops every pad controller, newest first; for the owner's teardown.
    void releasePads();

    // ---- opening and closing
    std::shared_ptr<AppPad> openPad(const std::string& domainID, const std::string& address, bool show);
    // A page's new window. Without the opener's record nothing opens. `frame`: the one the page asked for;
    // `makeContent`: content sharing the opener's engine set-up (the engine then loads the page itself).
    std::shared_ptr<AppPad> openSubPad(const std::string& openerPadID, const std::string& domainID,
                                       const std::string& address, std::optional<Rect> frame = std::nullopt,
                                       PadContentMaker makeContent = nullptr);
    std::shared_ptr<AppPad> makePadController(const std::string& padID, bool isMainPad,
                                              PadContentMaker makeContent = nullptr);
    // A frame a page asked for its sub pad: kept when it is not zero and meets the main screen (or the one
    // under the mouse), or when it gives a size only (origin zero), which the pad centres.
    void applyRequestedFrame(const std::string& padID, const Rect& frame);
    void closePad(const std::string& requestedID, bool closeWorkspace);
    void closeWorkspace(const std::string& workspaceID);
    void setPadFullscreen(const std::string& padID, bool inFullscreen);
    // A page reported an icon: stored, and a main pad's becomes its workspace's picture in the sidebar.
    void updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary);

    // ---- offloading and moving pads
    // Offloads the workspace (its pages close, its main pad shows the placeholder, its sub pads close but stay
    // stored) or, when it is offloaded, wakes all of it again. True when it is now offloaded.
    bool setWorkspaceOffloaded(const std::string& workspaceID);
    // Later on the main loop: the sub pad becomes the main pad of a new workspace, keeping its running page.
    void turnIntoMainPad(const std::string& padID);
    // A pad's page moved: the address is kept, and the pad follows it when the recipe puts it in another
    // workspace.
    void padURLChanged(const std::string& padID, const std::string& url);

    // ---- showing and sliding
    void showWorkspace(const std::string& workspaceID);
    void slideInCurrentWorkspace();
    void showWorkspaceNumber(int number);
    void slideOut();
    std::string previousWorkspace(const std::string& workspaceID) const;
    std::string nextWorkspace(const std::string& workspaceID) const;
    // What to show once a workspace is gone: its previous, else its next, else the index page (empty).
    std::string workspaceAfterClosing(const std::string& workspaceID) const;
    void clearWorkspaceNotifications(const std::string& workspaceID);
    void clearWorkspaceBadge(const std::string& workspaceID);
    void refreshSidebarIcon(const std::string& workspaceID);
    void refreshStatusImage();

    // ---- web notifications
    // The picture shown with a workspace's desktop notifications; may give none.
    using NotificationImageSource = std::function<Glib::RefPtr<Gdk::Pixbuf>(const std::string& workspaceID)>;
    // Without a notifier, notes are stored and counted but never posted. The controller takes the notifier's
    // clicks until it is destroyed or handed another notifier.
    void setNotifier(Notifier* notifier, NotificationImageSource imageFor);
    // The one intake of page notifications; those raised before start-up has finished are dropped.
    void receiveWebNotification(const NotificationInfo& note) override;
    // What the intake does with a note once started: store it, refresh the badges, then reload the open
    // list or post it unless its workspace shows badges only.
    void takeWebNotification(const NotificationInfo& note);
    void deliverUserNotification(const std::string& workspaceID, std::uint64_t id);
    // Notifications show even while the program is in front.
    bool shouldPresentNotification() const { return true; }
    void didActivateNotification(const std::string& key, const std::map<std::string, std::string>& userInfo);

    // ---- click outside
    void startFocusMonitor();
    void cancelLoseFocusAction();
    void scheduleLoseFocusAction();
    void pauseTransiencyMonitor(double seconds);
    void resumeTransiencyMonitor(double seconds);

    // ---- global shortcuts
    // Names a hotkey in the hotkey service, followed by the workspace id ("" for the global shortcut).
    static constexpr const char* hotKeyPrefix = "TavlorenHotKey_";
    void registerAllHotKeys() override;
    void registerHotKey(const std::string& workspaceID);
    // Releases every hotkey but remembers them, so the keys can be recorded without firing.
    void unregisterAllHotKeys() override;
    void handleHotKey(const std::string& workspaceID);
    // The pad key commands; true when the key was used.
    bool handlePadShortcut(const PadKeyEvent& event);
    // X time of the last global shortcut press (0 before any), for the pad it brings forward.
    std::uint32_t hotKeyTime() const { return parts_.hotKeys.lastEventTime(); }
    // The combination each id holds, also while they are released for recording.
    const std::map<std::string, HotKeyCombination>& workspaceHotKeys() const { return workspaceHotKeys_; }
    // Whether the combination could be the shortcut of the id: not another of ours, not another program's.
    HotKeyConflict hotKeyConflict(const std::string& workspaceID, HotKeyCombination combination) const override;
    // ---- settings whose change the live pads follow at once
    // Stores the place, re-lays the shown main pad, refreshes the status image and sidebar, then rebuilds and
    // shows the trackers so resting on the new place works at once.
    void setPadTriggerPlace(PadTriggerPlace place);
    void setPlaySound(const std::string& workspaceID, bool playSound);
    void setBadgeOnly(const std::string& workspaceID, bool badgeOnly);
    void setUserAgent(const std::string& workspaceID, const std::optional<std::string>& userAgent);
    void setPrivateMode(const std::string& workspaceID, bool privateMode);
    static constexpr double privateDataRemovalDelaySeconds = 1.0;
    // A page's request answered in the prompt: stored for the pad's whole workspace, then passed on. A pad
    // without a record drops the reply uncalled.
    using PermissionReply = PermissionAnswers::Reply;
    void answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                  PermissionReply reply) override;
    void answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                               PermissionReply reply) override;

    // ---- favourites on the index page
    void addFavoriteRecipe(const std::string& domainID, const std::string& url);
    void removeFavoriteRecipe(const std::string& domainID) override;
    bool updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                              const std::string& icon) override;
    // On the index pad, when there is one.
    void injectIndexPagePrefs(const std::string& extraScript) override;

    // ---- desktops, screens, sleep and theme
    static constexpr double missionControlPollSeconds = 0.25;
    static constexpr double appearanceDelaySeconds = 0.1;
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
    void loseFocusAction();
    bool ignoreOutsideEvents() const;
    void scheduleNotesClearing(const std::string& workspaceID);
    void followNotificationClick(const std::map<std::string, std::string>& userInfo);
    void dropControllersOf(const std::vector<std::string>& padIDs);
    // The workspace's stored pads that have no controller yet, main pad first; an offloaded workspace's sub
    // pads stay asleep until it wakes.
    void makeWorkspacePads(const std::string& workspaceID);
    void scheduleSubPadStep();
    void makeNextSubPad();
    // Drops the stored sub pads each workspace has past its bound, before any is made.
    void trimStoredSubPads();
    // A queued workspace, or the index pad not made yet, is made at once.
    void makeWorkspaceNow(const std::string& workspaceID);
    void turnIntoMainPadNow(const std::string& padID);
    // A controller of the other kind takes over the pad's window content at the same place in `pads`; the old
    // one is closed. Null (nothing changed) when the old one has no content to hand over.
    std::shared_ptr<AppPad> replaceController(std::size_t index, bool isMainPad, bool keepErrored);
    void tellIndexPage(const std::string& what, const std::string& domainID);
    void releaseHotKeyOfClosedWorkspace(const std::string& workspaceID);
    // Changes the workspace's stored prefs when it has an entry; saves "workspaceInfos" either way.
    template <class F> void changeWorkspacePrefs(const std::string& workspaceID, F&& change);
    // The live, unclosed controllers whose record belongs to the workspace, in list order.
    std::vector<std::shared_ptr<AppPad>> padsOfWorkspace(const std::string& workspaceID) const;
    void scheduleMissionControlPoll();
    bool answerPermission(bool allowed, const std::string& padID, const std::string& origin,
                          std::map<std::string, bool> WorkspacePrefs::*field, const PermissionReply& reply);

    AppControllerParts parts_;
    DataStore& store_;
    Notifier* notifier_ = nullptr;
    NotificationImageSource notificationImage_;
    std::vector<std::shared_ptr<AppPad>> pads_;
    std::optional<std::uint32_t> currMainScreen_;
    std::map<std::string, HotKeyCombination> workspaceHotKeys_;
    bool initialized_ = false;
    MissionControlObserver missionControlObserver_;
    TimerHandle monitorMissionControlTimer_;
    WorkspaceLoadQueue loadQueue_;
    // The pad makePadController sets up now, and whether it asked to close meanwhile.
    std::optional<std::string> padInSetup_;
    bool closeAfterSetup_ = false;
    // Restored sub pads still to make, one per idle turn.
    std::deque<std::string> subPadsToMake_;
    TimerHandle subPadStep_;
    // Timers hold this weakly.
    std::shared_ptr<AppController*> self_;
};

} // namespace tav
