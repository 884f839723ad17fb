#pragma once
// The workspaces and their pads: opening and closing pads and workspaces, offloading a workspace and waking
// it, a sub pad turned into the main pad of its own workspace, a pad following its page to another
// workspace, and making the stored pads at start-up, the shown workspace first and the others queued. It is
// what the web pads ask of the program: their load state, icon, address and zoom, and the page commands that
// reach other pads; and what a pad window asks of its workspace: closing, offloading, a workspace of its own.
#include "app/AppPad.hpp"
#include "app/PadRecipes.hpp"
#include "app/StartupSteps.hpp"
#include "app/WorkspaceLoadQueue.hpp"
#include "app/WorkspaceMaking.hpp"
#include "pads/PadWorkspaces.hpp"
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "platform/SetOnce.hpp"
#include "state/PadInfo.hpp"
#include "web/engine/WebPadServices.hpp"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class AppShell;
class DataStore;
class GlobalPrefsStore;
class Favourites;
class HotKeys;
class LivePads;
class Slides;
class WorkspaceTraces;

class Workspaces final : public WebPadHost, public WorkspaceMaking, public PadWorkspaces {
  public:
    struct Parts {
        DataStore& store;
        GlobalPrefsStore& prefs;
        Scheduler& scheduler;
        PadRecipes& recipes;
        AppShell& shell;
        WorkspaceTraces& traces;
        LivePads& live;
        MainScreens& screens;
        Slides& slides;
        HotKeys& hotKeys;
        Favourites& favourites;
    };
    explicit Workspaces(Parts parts);
    // The factory is made after the workspaces (its pads report back to them); given once, before a pad is made.
    void setPadFactory(AppPadFactory& factory) { padFactory_.set(factory); }
    Workspaces(const Workspaces&) = delete;
    Workspaces& operator=(const Workspaces&) = delete;

    // ---- making the stored pads
    // The shown workspace's pads (the index pad only when it is the one shown) now, the others queued.
    void loadPads(bool atLogin);
    // A pad's page finished or failed its load; the focused workspace's lets the queued ones follow.
    void pageLoadEnded(const std::string& padID);
    void padLoadFinished(const std::string& padID) override;
    void keyTyped(const std::string& padID) override;
    void padLoadFailed(const std::string& padID) override;
    bool workspaceQueued(const std::string& workspaceID) const { return loadQueue_.queued(workspaceID); }
    void makeWorkspaceNow(const std::string& workspaceID) override;
    // Nothing more is made: the queue and the sub pads waiting for an idle turn stop.
    void stop();
    // Drops every pad controller, newest first; for the owner's teardown.
    void releasePads();

    // ---- opening and closing
    std::shared_ptr<AppPad> openPad(const std::string& domainID, const std::string& address, bool show);
    // An address another program or a second launch handed over, shown. Before the stored pads are made it is
    // only stored, its workspace put in front, and the making of the pads brings it: a busy start may take
    // seconds to get there, and the address must reach the disk first.
    void openHandedOver(const std::string& domainID, const std::string& address);
    // A local file a page opened, shown.
    void openPad(const std::string& domainID, const std::string& address) override;
    // A page's new window. Without the opener's record nothing opens. `frame`: the one the page asked for;
    // `makeContent`: content sharing the opener's engine set-up (the engine then loads the page itself).
    std::shared_ptr<AppPad> openSubPadController(const std::string& openerPadID, const std::string& domainID,
                                                 const std::string& address, std::optional<Rect> frame = std::nullopt,
                                                 PadContentMaker makeContent = nullptr);
    bool openSubPad(const std::string& openerPadID, const std::string& domainID, const std::string& address,
                    std::optional<Rect> frame, PadContentMaker makeContent) override;
    std::shared_ptr<AppPad> makePadController(const std::string& padID, bool isMainPad,
                                              PadContentMaker makeContent = nullptr);
    // A frame a page asked for its sub pad: kept when it is not zero and meets the main screen (or the one
    // under the mouse), or when it gives a size only (origin zero), which the pad centres.
    void applyRequestedFrame(const std::string& padID, const Rect& frame);
    // The same for a frame in the page's own root coordinates, placed on the opener's screen.
    void applyRequestedFrame(const std::string& padID, const std::string& openerPadID, const Rect& pageFrame) override;
    void closePad(const std::string& requestedID, bool closeWorkspace) override;
    void closeWorkspace(const std::string& workspaceID) override;
    void setPadFullscreen(const std::string& padID, bool inFullscreen) override;
    // A page reported an icon: stored, and a main pad's becomes its workspace's picture in the sidebar.
    void updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) override;
    void setPadZoom(const std::string& padID, double zoom) override;
    void goHome(const std::string& padID) override;
    void openCurrPageInExternalBrowser(const std::string& padID) override;
    // The slides hold still while a print dialog is open, and slide out shortly after a page asked.
    void setFreeze(bool freeze) override;
    void scheduleLoseFocusAction() override;
    void dropControllersOf(const std::vector<std::string>& padIDs) override;

    // ---- offloading and moving pads
    // Offloads the workspace (its pages close, its main pad shows the placeholder, its sub pads close but stay
    // stored) or, when it is offloaded, wakes all of it again. True when it is now offloaded.
    bool setWorkspaceOffloaded(const std::string& workspaceID) override;
    // Later on the main loop: the sub pad becomes the main pad of a new workspace, keeping its running page.
    void turnIntoMainPad(const std::string& padID) override;
    // A pad's page moved: the address is kept, and the pad follows it when the recipe puts it in another
    // workspace.
    void padAddressChanged(const std::string& padID, const std::string& url) override;

  private:
    // The workspace's stored pads that have no controller yet, main pad first; an offloaded workspace's sub
    // pads stay asleep until it wakes.
    void makeWorkspacePads(const std::string& workspaceID);
    void scheduleSubPadStep();
    void makeNextSubPad();
    // Drops the stored sub pads each workspace has past its bound, before any is made.
    void trimStoredSubPads();
    void turnIntoMainPadNow(const std::string& padID);
    // The record a new pad for the address gets, stored; nullopt when the store refused it.
    std::optional<PadInfo> storeNewPad(const std::string& domainID, const std::string& address,
                                       const NewPadFacts& facts);
    // The workspace the address opens in already has its main pad there.
    bool opensInItsWorkspace(const NewPadFacts& facts) const;
    // A controller of the other kind takes over the pad's window content at the same place in the list; the
    // old one is closed. Null (nothing changed) when the old one has no content to hand over.
    std::shared_ptr<AppPad> replaceController(const std::shared_ptr<AppPad>& old, bool isMainPad, bool keepErrored);

    Parts parts_;
    SetOnce<AppPadFactory&> padFactory_;
    DataStore& store_;
    GlobalPrefsStore& prefs_;
    WorkspaceLoadQueue loadQueue_;
    bool padsLoaded_ = false;
    // The pad makePadController sets up now, and whether it asked to close meanwhile.
    std::optional<std::string> padInSetup_;
    bool closeAfterSetup_ = false;
    // Restored sub pads still to make, one per idle turn.
    std::deque<std::string> subPadsToMake_;
    TimerHandle subPadStep_;
    // Timers watch it.
    LifeToken alive_;
};

} // namespace tav
