#pragma once
// The one store of everything that outlives a run: pads, workspaces, preferences and the index page's
// settings, each held as a value and written whole as one JSON document under its user-defaults key.
// Main thread only. Callers change it through its operations, each of which saves what it touched and then
// announces the fact it changed, once, on the signal for that fact; load and the reset announce nothing.
#include "state/GlobalPrefs.hpp"
#include "state/IndexPagePrefs.hpp"
#include "state/PadInfo.hpp"
#include "state/RecipeLookup.hpp"
#include "state/WorkspaceInfos.hpp"
#include "state/WorkspaceRuntimeInfo.hpp"

#include "platform/Scheduler.hpp"
#include "platform/UserDefaults.hpp"

#include <sigc++/signal.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tav {

class VersionFetcher;

class DataStore {
  public:
    // Reads nothing.
    DataStore(UserDefaults& defaults, RecipeLookup& recipes, Scheduler& scheduler, VersionFetcher& fetcher);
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
    enum class GlobalPref {
        mainFrame,
        mainState,
        mainPosition,
        currFocusedWorkspace,
        autoSlideOut,
        autoMute,
        enableFullScreen,
        launchAtLogin,
        hideStatusIcon,
        fasterSlide,
        shortcutCombo,
        currScreenNumber,
        multiScreenBehavior,
        padTriggerPlace,
        disableMouseSlide
    };
    using GlobalPrefChanged = sigc::signal<void(GlobalPref)>;
    PadsChanged& signalPadsChanged() { return padsChanged_; }
    WorkspacePrefsChanged& signalWorkspacePrefsChanged() { return workspacePrefsChanged_; }
    BadgeChanged& signalBadgeChanged() { return badgeChanged_; }
    GlobalPrefChanged& signalGlobalPrefChanged() { return globalPrefChanged_; }

    // ---- fields
    UserDefaults& defaults() { return defaults_; }
    const UserDefaults& defaults() const { return defaults_; }
    const PadInfoMap& padInfos() const { return padInfos_; }
    const WorkspaceInfos& workspaceInfos() const { return workspaceInfos_; }
    const GlobalPrefs& globalPrefs() const { return globalPrefs_; }
    const IndexPagePrefs& indexPagePrefs() const { return indexPagePrefs_; }
    const std::map<std::string, WorkspaceRuntimeInfo>& workspaceRuntimeInfos() const { return runtimeInfos_; }
    bool delayedSaving() const { return delayedSaving_; }
    // Set by the reset; holds until the process ends.
    bool blockUntilRelaunch() const { return blockUntilRelaunch_; }

    // ---- load, repair and migration; true on the first launch. A document that exists but cannot be read,
    // or whose loss another would follow, is left as it is for the run: the store runs on the defaults in
    // memory and never writes that key. When the pads cannot be used, the stored focused workspace is written
    // back as it was until the user shows a workspace of pads this run saves.
    bool load();
    bool leftUntouched(const std::string& key) const { return held_.count(key) != 0; }
    // The copies the load kept, under keys of their own, of documents it could not use as they were: one that
    // does not decode, or the workspaces of pads that are lost. In the order they were made.
    struct KeptCopy {
        std::string key;
        std::string copyKey;
    };
    const std::vector<KeptCopy>& keptCopies() const { return keptCopies_; }
    // When the stored workspaces cannot be used, the workspaces of the stored pads start private until the user
    // changes it, with what could still be read of their other settings: those the load made private, in pad
    // order.
    const std::vector<std::string>& keptPrivate() const { return keptPrivate_; }

    // ---- holding saves: a document saved while a hold lives is written once the last hold ends (a slide must
    // not wait on the disk), or once it has waited `kMaxSaveHoldSeconds` (a slide on a busy start can take
    // seconds to end, and a kill then would lose what the user did); the store writes whatever is still held
    // when it goes.
    class SaveHold {
      public:
        SaveHold() = default;
        SaveHold(SaveHold&& other) noexcept : store_(std::move(other.store_)) {}
        SaveHold& operator=(SaveHold&& other) noexcept;
        ~SaveHold() { release(); }
        void release();

      private:
        friend class DataStore;
        explicit SaveHold(std::weak_ptr<DataStore*> store) : store_(std::move(store)) {}
        std::weak_ptr<DataStore*> store_;
    };
    [[nodiscard]] SaveHold holdSaves();
    static constexpr double kMaxSaveHoldSeconds = 1.0;

    // ---- reset: removes the documents this store writes, and nothing else; nothing is written after it
    void resetStoredDocuments();

    // ---- preference setters, each writes "globalPrefs" at once
    void setMainFrame(const Rect& frame);
    void setMainState(PadState state);
    void setMainPosition(PadPosition position);
    void setCurrFocusedWorkspace(const std::string& workspaceID);
    void setAutoSlideOut(bool value);
    void setAutoMute(bool value);
    void setEnableFullScreen(bool value);
    void setLaunchAtLogin(bool value);
    void setHideStatusIcon(bool value);
    void setFasterSlide(bool value);
    void setShortcutCombo(const std::vector<std::int64_t>& combo);
    void setCurrScreenNumber(std::int64_t number);
    void setMultiScreenBehavior(MultiScreenBehavior behavior);
    void setPadTriggerPlace(PadTriggerPlace place);
    void setDisableMouseSlide(bool value);

    // ---- index page
    std::string indexPagePrefsJSON() const;
    bool addFavRecipe(const std::string& domainID, const std::string& url);
    // A text over the stored bound refuses the whole update.
    enum class FavUpdate { changed, unchanged, refused };
    FavUpdate updateFavRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                              const std::string& icon);
    // False when the domain is no favourite.
    bool removeFavRecipe(const std::string& domainID);
    std::optional<UserRecipeInfo> favRecipe(const std::string& domainID) const;
    void setSearchEngine(const std::string& searchEngine);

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

    static constexpr std::size_t kMaxSeededFavourites = 11;
    // Copies of unreadable documents kept per key.
    static constexpr std::size_t kMaxUnreadableCopies = 3;

  private:
    void saveGlobalPrefs();
    void savePadInfos();
    void saveIndexPagePrefs();
    void saveWorkspaceInfos();
    // Workspaces follow the pads: a group and prefs for each used workspace, none for the others. Saves nothing.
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
    void endHold();
    // Writes what the holds kept back, holds or not.
    void writeHeld();
    void write(const char* key, const std::string& bytes);
    template <class F> bool changePad(const std::string& padID, F&& change);
    // Saves the pads and announces the change for the pad's workspace.
    void padChanged(const std::string& padID, PadsChange what, bool save);
    template <class F> void changeWorkspacePrefs(const std::string& workspaceID, WorkspacePref which, F&& change);
    void globalPrefChanged(GlobalPref pref);
    // False when no copy could be written.
    bool keepCopy(const char* key, const std::string& series, const std::string& bytes);
    void leaveUntouched(const char* key, const std::string& why);
    void seedFavourites();
    // The stored workspaces could not be used: what could be read of them, for the stored pads.
    void restoreLostWorkspaces(WorkspaceInfos salvaged);
    static WorkspacePrefs newWorkspacePrefs(const std::string& id);

    UserDefaults& defaults_;
    RecipeLookup& recipes_;
    Scheduler& scheduler_;
    VersionFetcher& fetcher_;

    PadInfoMap padInfos_;
    WorkspaceInfos workspaceInfos_;
    GlobalPrefs globalPrefs_;
    IndexPagePrefs indexPagePrefs_;
    std::map<std::string, WorkspaceRuntimeInfo> runtimeInfos_;
    std::optional<WorkspaceGroup> indexWorkspaceGroup_;
    std::optional<WorkspacePrefs> indexWorkspacePrefs_;
    // The focused workspace the stored preferences keep while this run's pads are not the stored ones.
    std::optional<std::string> storedFocus_;
    bool delayedSaving_ = false;
    bool blockUntilRelaunch_ = false;
    std::set<std::string> held_;
    std::vector<KeptCopy> keptCopies_;
    std::vector<std::string> keptPrivate_;
    int saveHolds_ = 0;
    std::vector<std::pair<std::string, std::string>> heldWrites_; // key, bytes; one entry per key
    std::shared_ptr<DataStore*> self_ = std::make_shared<DataStore*>(this);
    TimerHandle delayedSave_;
    TimerHandle heldFlush_;
    PadsChanged padsChanged_;
    WorkspacePrefsChanged workspacePrefsChanged_;
    BadgeChanged badgeChanged_;
    GlobalPrefChanged globalPrefChanged_;
};

} // namespace tav
