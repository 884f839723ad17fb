#pragma once
// The pads and the workspaces, which follow each other, each held as a value and written whole as one JSON
// document under its user-defaults key; the application's preferences and the index page's settings have
// stores of their own (GlobalPrefsStore, IndexPageStore), which the start-up loads between `load` and
// `completeLoad`. Main thread only. Callers change it through its operations, each of which saves what it touched
// and then announces the fact it changed, once, on the signal for that fact; the load announces nothing.
#include "state/PadInfo.hpp"
#include "state/RecipeLookup.hpp"
#include "state/WebsiteFoldersInUse.hpp"
#include "state/WorkspaceInfos.hpp"
#include "state/WorkspaceRuntimeInfo.hpp"

#include "platform/Scheduler.hpp"

#include <sigc++/signal.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class StoredDocuments;
class VersionFetcher;

class DataStore {
  public:
    // Reads nothing.
    DataStore(StoredDocuments& documents, RecipeLookup& recipes, Scheduler& scheduler, VersionFetcher& fetcher);
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // ---- announcements
    // What a pads operation changed: the pads or workspaces as a whole (one came, went, moved, was renamed
    // or made main), or one pad's icon, sleep, address or look (frame, opacity, zoom, hiding on blur).
    enum class PadsChange { pads, icon, offloaded, address, look };
    // With the changed pad's workspace, or the workspace the operation named.
    using PadsChanged = sigc::signal<void(PadsChange, const std::string& workspaceID)>;
    // The switch a workspace operation wrote; `all` for prefs replaced whole.
    enum class WorkspacePref {
        playSound,
        badgeOnly,
        userAgent,
        privateMode,
        autoRefresh,
        alwaysOpenExternal,
        shortcut,
        permissions,
        all
    };
    struct WorkspacePrefsChange {
        std::string workspaceID;
        WorkspacePref which;
        // The prefs with the switch applied; for a workspace without stored prefs, what it would hold.
        WorkspacePrefs prefs;
    };
    using WorkspacePrefsChanged = sigc::signal<void(const WorkspacePrefsChange&)>;
    using BadgeChanged = sigc::signal<void(const std::string& workspaceID)>;
    PadsChanged& signalPadsChanged() { return padsChanged_; }
    WorkspacePrefsChanged& signalWorkspacePrefsChanged() { return workspacePrefsChanged_; }
    BadgeChanged& signalBadgeChanged() { return badgeChanged_; }

    // ---- fields
    const PadInfoMap& padInfos() const { return padInfos_; }
    const WorkspaceInfos& workspaceInfos() const { return workspaceInfos_; }
    const std::map<std::string, WorkspaceRuntimeInfo>& workspaceRuntimeInfos() const { return runtimeInfos_; }
    bool delayedSaving() const { return delayedSaving_; }

    // ---- load, repair and migration of the stored pads and workspaces; true when either is absent (a first
    // launch). A document that cannot be used is kept or left as it is (StoredDocuments). The rules of a start
    // after damage are DamagedStart's.
    bool load();
    // After the preferences and the index page's settings: the services that ask for private mode make their
    // workspaces private, and the browser versions are fetched, waiting at most the fetcher's limit.
    void completeLoad();
    // The stored pads cannot be read, or did not read whole and lost workspaces.
    bool padsLost() const { return padsLost_; }
    // When the stored workspaces do not read whole, a workspace of the stored pads whose own private switch did
    // not read starts private until the user changes it: those the load made private, in pad order.
    const std::vector<std::string>& keptPrivate() const { return keptPrivate_; }
    // The workspaces this start found without any pad: they are out of the sidebar, and their settings stay stored,
    // with their website data, until their pads come back (then they return with them) or the user resets.
    const std::vector<std::string>& lostWorkspaces() const { return lostWorkspaces_; }
    // The website data folders still in use: each pad's workspace and service id, every workspace id the stored
    // workspaces named at load, every workspace kept without pads, and every name in a kept copy of either
    // document. None unless the stored pads and workspaces were there and read whole.
    std::optional<WebsiteFoldersInUse> websiteDataInUse() const;

    // ---- pads come and go with their workspaces: each saves the pads and reconciles the workspaces
    // False (and nothing kept) for a record with a text over the stored bound.
    bool addPad(const PadInfo& record);
    // False (and nothing written) for an unknown pad id.
    bool removePad(const std::string& padID);

    // ---- pad setters: an unknown pad id, or a text over the stored bound, does nothing at all
    void setPadIcon(const std::string& padID, const std::string& icon, bool primary);
    void setPadURL(const std::string& padID, const std::string& url);
    void setIsMainPad(const std::string& padID, bool isMainPad);
    void setOffloaded(const std::string& padID, bool offloaded);
    void setDomainID(const std::string& padID, const std::string& domainID);
    void setWorkspaceID(const std::string& padID, const std::string& workspaceID);
    void setPadFrame(const std::string& padID, const Rect& frame);
    void setHideOnBlur(const std::string& padID, bool hideOnBlur);
    void setAlpha(const std::string& padID, double alpha);
    void setZoom(const std::string& padID, double zoom);

    // One write of "padInfos" 2.0 s after the first unsaved change; at most one pending.
    void scheduleDelayedSave();
    static constexpr double kDelayedSaveSeconds = 2.0;
    // Writes the pads at once, in place of a delayed write still to come: a frame dragged just before the quit
    // is kept.
    void savePadsForQuit();

    // ---- pads that change workspace: each saves the pads and the workspaces once and announces the pads once,
    // for the workspace the pad ends in. False, or nothing, for an unknown pad id.
    // The pad becomes the main pad, hidden on blur, of `workspaceID`, a workspace of `domainID`; a new workspace
    // stands right after the one the pad came from and is private when that one was.
    bool turnIntoMainPad(const std::string& padID, const std::string& domainID, const std::string& workspaceID);
    struct PadMove {
        // The workspace had pads already: the pad is one more there.
        bool joined = false;
        // Alone in its new workspace, a sub pad became the main pad.
        bool madeMain = false;
        // The workspace the pad left had no pad left and goes on under the new id, with its place and settings.
        bool renamed = false;
    };
    // The pad moves into `workspaceID` and loses its secondary icon.
    std::optional<PadMove> movePadToWorkspace(const std::string& padID, const std::string& workspaceID);

    // ---- workspace bookkeeping
    void renameWorkspace(const std::string& oldID, const std::string& newID);
    std::optional<WorkspaceGroup> workspaceGroup(const std::string& workspaceID) const;
    // Also of a workspace kept without pads.
    std::optional<WorkspacePrefs> workspacePrefs(const std::string& workspaceID) const;
    // Replaces a stored workspace's prefs; a workspace without an entry stays without one (false).
    bool setWorkspacePrefs(const WorkspacePrefs& prefs);
    // ---- workspace switches: each writes "workspaceInfos" either way (a workspace without stored prefs, as
    // the index page's, stays without) and announces the switch.
    void setPlaySound(const std::string& workspaceID, bool playSound);
    void setBadgeOnly(const std::string& workspaceID, bool badgeOnly);
    void setUserAgent(const std::string& workspaceID, const std::optional<std::string>& userAgent);
    void setPrivateMode(const std::string& workspaceID, bool privateMode);
    void setAutoRefresh(const std::string& workspaceID, bool autoRefresh);
    void setAlwaysOpenExternal(const std::string& workspaceID, bool alwaysOpenExternal);
    void setWorkspaceShortcut(const std::string& workspaceID, const std::vector<std::int64_t>& combo);
    // A page's request answered for its origin, kept for the whole workspace.
    enum class OriginAnswer { location, media };
    void setOriginAnswer(const std::string& workspaceID, OriginAnswer kind, const std::string& origin, bool allowed);
    // Moves the workspace's group to the index; false (nothing written) for an unknown id or index.
    bool moveWorkspaceGroup(const std::string& workspaceID, std::size_t to);
    void setInFullscreen(const std::string& workspaceID, bool inFullscreen);
    void setBadge(const std::string& workspaceID, std::int64_t badge);
    // The workspace shows no badge until its page sets one again.
    void clearBadge(const std::string& workspaceID);
    std::int64_t maxBadge() const;
    void removePads(const std::string& workspaceID);

    // ---- pad queries
    std::optional<PadInfo> mainPad(const std::string& workspaceID) const;
    std::string domainID(const std::string& workspaceID) const;
    std::size_t padCount(const std::string& workspaceID) const;
    std::string indexPagePadID() const;

  private:
    void savePadInfos();
    void saveWorkspaceInfos();
    // Workspaces follow the pads: a group and prefs for each used workspace, none for the others; a workspace kept
    // without pads that has pads again takes back its prefs. Saves nothing.
    void reconcileWorkspaces();
    // Prefs and group under the new id, in the old one's place. Saves nothing.
    void renameEntries(const std::string& oldID, const std::string& newID);
    // The group's place in the sidebar's order; saves nothing.
    std::optional<std::size_t> groupIndex(const std::string& workspaceID) const;
    void moveGroup(std::size_t from, std::size_t to);
    // After pads came, went or changed workspace: the pads and the workspaces are written once each and the
    // change is announced once, for the workspace named.
    void padsRegrouped(const std::string& workspaceID);
    void performDelayedSave();
    template <class F> bool changePad(const std::string& padID, F&& change);
    // Saves the pads and announces the change for the pad's workspace.
    void padChanged(const std::string& padID, PadsChange what, bool save);
    template <class F> void changeWorkspacePrefs(const std::string& workspaceID, WorkspacePref which, F&& change);
    // The stored workspaces did not read whole: what could be read of them, for the stored pads, private where
    // their own switch did not read. Saves nothing.
    void restoreLostWorkspaces(WorkspaceInfos salvaged, const std::vector<std::string>& privacyUnread);
    // Every workspace id the document names, in groups or settings, whatever becomes of it later.
    void noteStoredWorkspaceIDs(const WorkspaceInfos& stored);
    // Out of the sidebar, their prefs set aside; one without prefs is kept private. Saves nothing.
    void keepWithoutPads(const std::vector<std::string>& workspaceIDs);
    static WorkspacePrefs newWorkspacePrefs(const std::string& id);

    StoredDocuments& documents_;
    RecipeLookup& recipes_;
    Scheduler& scheduler_;
    VersionFetcher& fetcher_;

    PadInfoMap padInfos_;
    WorkspaceInfos workspaceInfos_;
    std::map<std::string, WorkspaceRuntimeInfo> runtimeInfos_;
    std::optional<WorkspaceGroup> indexWorkspaceGroup_;
    std::optional<WorkspacePrefs> indexWorkspacePrefs_;
    bool delayedSaving_ = false;
    std::vector<std::string> keptPrivate_;
    // Saved with the workspaces' prefs, without a group.
    WorkspacePrefsMap keptWithoutPads_;
    std::vector<std::string> lostWorkspaces_;
    bool padsLost_ = false;
    bool websiteDataMayBePruned_ = false;
    std::vector<std::string> storedWorkspaceIDs_;
    TimerHandle delayedSave_;
    PadsChanged padsChanged_;
    WorkspacePrefsChanged workspacePrefsChanged_;
    BadgeChanged badgeChanged_;
};

} // namespace tav
