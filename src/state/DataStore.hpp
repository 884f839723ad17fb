#pragma once
// The one store of everything that outlives a run: pads, workspaces, preferences and the index page's
// settings, each held as a value and written whole as one JSON document under its user-defaults key.
// Main thread only. Callers change it through its operations, each of which saves what it touched.
#include "state/GlobalPrefs.hpp"
#include "state/IndexPagePrefs.hpp"
#include "state/PadInfo.hpp"
#include "state/RecipeLookup.hpp"
#include "state/WorkspaceInfos.hpp"
#include "state/WorkspaceRuntimeInfo.hpp"

#include "platform/Scheduler.hpp"
#include "platform/UserDefaults.hpp"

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

    // ---- fields
    UserDefaults& defaults() { return defaults_; }
    const UserDefaults& defaults() const { return defaults_; }
    const PadInfoMap& padInfos() const { return padInfos_; }
    const WorkspaceInfos& workspaceInfos() const { return workspaceInfos_; }
    const GlobalPrefs& globalPrefs() const { return globalPrefs_; }
    const IndexPagePrefs& indexPagePrefs() const { return indexPagePrefs_; }
    const std::map<std::string, WorkspaceRuntimeInfo>& workspaceRuntimeInfos() const { return runtimeInfos_; }
    // Makes the entry when missing.
    WorkspaceRuntimeInfo& runtimeInfo(const std::string& workspaceID) { return runtimeInfos_[workspaceID]; }
    bool delayedSaving() const { return delayedSaving_; }
    // Set by the reset; holds until the process ends.
    bool blockUntilRelaunch() const { return blockUntilRelaunch_; }

    // ---- load, repair and migration; true on the first launch. A document that exists but cannot be read,
    // or whose loss another would follow, is left as it is for the run: the store runs on the defaults in
    // memory and never writes that key.
    bool load();
    bool leftUntouched(const std::string& key) const { return held_.count(key) != 0; }
    // When the stored workspaces cannot be used, a workspace of the stored pads whose private website data
    // exists keeps private mode until the user changes it: the load asks `hasPrivateData` and names those
    // it kept to `keptPrivate`, once.
    struct PrivateDataGuard {
        std::function<bool(const std::string& workspaceID)> hasPrivateData;
        std::function<void(const std::vector<std::string>& workspaceIDs)> keptPrivate;
    };
    void setPrivateDataGuard(PrivateDataGuard guard) { privateDataGuard_ = std::move(guard); }

    // ---- writers
    void saveGlobalPrefs();
    void savePadInfos();
    void saveIndexPagePrefs();
    void saveWorkspaceInfos();

    // ---- holding saves: a document saved while a hold lives is written once the last hold ends (a slide must
    // not wait on the disk); the store writes whatever is still held when it goes.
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

    // ---- workspace bookkeeping
    void reconcileWorkspaces();
    void renameWorkspace(const std::string& oldID, const std::string& newID);
    std::optional<WorkspaceGroup> workspaceGroup(const std::string& workspaceID) const;
    std::optional<WorkspacePrefs> workspacePrefs(const std::string& workspaceID) const;
    // Replaces a stored workspace's prefs; a workspace without an entry stays without one (false).
    bool setWorkspacePrefs(const WorkspacePrefs& prefs);
    // Moves the workspace's group to the index; false (nothing written) for an unknown id or index.
    bool moveWorkspaceGroup(const std::string& workspaceID, std::size_t to);
    void setInFullscreen(const std::string& workspaceID, bool inFullscreen);
    void setBadge(const std::string& workspaceID, std::int64_t badge);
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
    void performDelayedSave();
    void endHold();
    void write(const char* key, const std::string& bytes);
    template <class F> bool changePad(const std::string& padID, F&& change);
    // False when no copy could be written.
    bool keepCopy(const char* key, const std::string& series, const std::string& bytes);
    void leaveUntouched(const char* key, const std::string& why);
    void seedFavourites();
    void keepPrivateWorkspaces();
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
    bool delayedSaving_ = false;
    bool blockUntilRelaunch_ = false;
    std::set<std::string> held_;
    PrivateDataGuard privateDataGuard_;
    int saveHolds_ = 0;
    std::vector<std::pair<std::string, std::string>> heldWrites_; // key, bytes; one entry per key
    std::shared_ptr<DataStore*> self_ = std::make_shared<DataStore*>(this);
    TimerHandle delayedSave_;
};

} // namespace tav
