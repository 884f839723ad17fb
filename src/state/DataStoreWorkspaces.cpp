// The store's workspace side: workspaces follow the pads, pads that change workspace, each workspace's
// switches and its state for the run.
#include "state/Consts.hpp"
#include "state/DataStore.hpp"

#include <algorithm>
#include <set>

namespace tav {

// ---- workspace bookkeeping

WorkspacePrefs DataStore::newWorkspacePrefs(const std::string& id) {
    WorkspacePrefs p;
    p.id = id;
    p.autoRefresh = false;
    return p;
}

// Three passes: gather the workspace ids the pads carry, drop groups that no pad carries, then
// append a group for each id that has none. Groups that stay keep their order. It neither saves
// nor signals, so callers do both afterwards, and they change a pad's workspaceID before they call
// it.
void DataStore::reconcileWorkspaces() {
    // First-seen pad order keeps the appended groups deterministic.
    std::vector<std::string> used;
    std::set<std::string> usedSet;
    for (const auto& [id, pad] : padInfos_)
        if (usedSet.insert(pad.workspaceID).second) used.push_back(pad.workspaceID);

    auto& groups = workspaceInfos_.workspaceGroups;
    // Walks from the back, so an erase shifts only groups already visited. The test i-- > 0
    // compares before it decrements, so the unsigned index ends the loop at 0 without wrapping
    // inside the body.
    for (std::size_t i = groups.size(); i-- > 0;) {
        const auto& wid = groups[i].workspaceID;
        if (wid && usedSet.count(*wid)) continue;
        // A group without an id is dropped as well, but has no entries to clear. For the others
        // the entries go first, because wid refers into the group erased below.
        if (wid) {
            runtimeInfos_.erase(*wid);
            workspaceInfos_.workspacePrefs.erase(*wid);
        }
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
    }

    for (const auto& id : used) {
        if (id == kIndexPageID) {
            // The index page's group and settings stand in members of their own, outside
            // workspaceGroups. They are made once, and the removal pass above does not reach them.
            if (!indexWorkspaceGroup_) {
                indexWorkspaceGroup_ = WorkspaceGroup{.workspaceID = id};
                WorkspacePrefs prefs = newWorkspacePrefs(id);
                prefs.privateMode = false;
                prefs.userAgent = "Safari";
                indexWorkspacePrefs_ = prefs;
            }
            continue;
        }
        const bool hasGroup =
            std::any_of(groups.begin(), groups.end(), [&](const WorkspaceGroup& g) { return g.workspaceID == id; });
        if (hasGroup) continue;
        groups.push_back(WorkspaceGroup{.workspaceID = id});
        // Settings stored without a group are those of a workspace whose pads were lost: its pads are back.
        auto& stored = workspaceInfos_.workspacePrefs;
        // Settings kept aside replace any stored under the same id, then leave keptWithoutPads_,
        // so that from here on they stand in one place only. The lookup below then finds them and
        // skips the defaults.
        if (const auto kept = keptWithoutPads_.find(id); kept != keptWithoutPads_.end()) {
            stored.insert_or_assign(id, kept->second);
            keptWithoutPads_.erase(kept);
        }
        if (auto known = stored.find(id); known != stored.end()) {
            // The id inside the settings must equal their key, since setWorkspacePrefs looks the
            // entry up by prefs.id.
            known.value().id = id;
            continue;
        }
        WorkspacePrefs prefs = newWorkspacePrefs(id);
        // Only a workspace with neither stored nor kept settings gets here. Without a recipe for
        // its domain, the user agent stays as newWorkspacePrefs left it.
        if (auto recipe = recipes_.recipeForDomain(domainID(id), "")) {
            prefs.privateMode = recipe->workspaceCookie;
            prefs.userAgent = recipe->prefUserAgent;
        } else {
            prefs.privateMode = false;
        }
        workspaceInfos_.workspacePrefs.insert_or_assign(id, std::move(prefs));
    }
}

// Moves the settings and the first matching group to the new id. The group is edited in place, so
// its position in the list stays. Settings already stored under newID are overwritten.
void DataStore::renameEntries(const std::string& oldID, const std::string& newID) {
    auto& prefsMap = workspaceInfos_.workspacePrefs;
    auto it = prefsMap.find(oldID);
    if (it != prefsMap.end()) {
        // Copied out before the erase, which invalidates the iterator.
        WorkspacePrefs prefs = it->second;
        prefsMap.erase(it);
        prefs.id = newID;
        prefsMap.insert_or_assign(newID, std::move(prefs));
    }
    for (auto& g : workspaceInfos_.workspaceGroups) {
        if (g.workspaceID == oldID) {
            g.workspaceID = newID;
            break;
        }
    }
}

// Pads are not touched here. Their workspaceID has to be newID by the next reconcile, which drops
// a group whose id no pad carries.
void DataStore::renameWorkspace(const std::string& oldID, const std::string& newID) {
    renameEntries(oldID, newID);
    saveWorkspaceInfos();
    padsChanged_.emit(PadsChange::pads, newID);
}

// ---- pads that change workspace

bool DataStore::turnIntoMainPad(const std::string& padID, const std::string& domainID, const std::string& workspaceID) {
    auto it = padInfos_.find(padID);
    if (it == padInfos_.end()) return false;
    const std::string formerID = it->second.workspaceID;
    // Both the former id and its settings are copied now: the id is overwritten below, and the
    // reconcile erases the settings if this was the workspace's last pad.
    const auto formerPrefs = workspacePrefs(formerID);
    PadInfo& pad = it.value();
    pad.isMainPad = true;
    pad.hideOnBlur = true;
    pad.domainID = domainID;
    pad.workspaceID = workspaceID;
    reconcileWorkspaces();

    // The new workspace's icon stands right under the one the pad came from.
    const auto former = groupIndex(formerID), fresh = groupIndex(workspaceID);
    // The target allows for moveGroup removing the group first. With the former at 1 and the fresh
    // one at 4, it goes to 2. With the fresh one at 0 and the former at 3, the removal shifts the
    // former to 2, so 3 is right under it. If the former group was dropped, the fresh one stays
    // where it is.
    if (former && fresh && *former != *fresh) moveGroup(*fresh, *fresh > *former ? *former + 1 : *former);
    // A private workspace's page stays out of the shared data in its new workspace too.
    auto freshPrefs = workspaceInfos_.workspacePrefs.find(workspaceID);
    // Must follow the reconcile, which creates the new settings, and precede padsRegrouped, which
    // saves them. It only turns private mode on, so a recipe's own private mode stands.
    if (formerPrefs && formerPrefs->privateMode.value_or(false) && freshPrefs != workspaceInfos_.workspacePrefs.end())
        freshPrefs.value().privateMode = true;

    padsRegrouped(workspaceID);
    return true;
}

std::optional<DataStore::PadMove> DataStore::movePadToWorkspace(const std::string& padID,
                                                                const std::string& workspaceID) {
    auto it = padInfos_.find(padID);
    if (it == padInfos_.end()) return std::nullopt;
    const std::string formerID = it->second.workspaceID;
    PadMove move;
    // Counted before the pad changes its id, or the pad would count itself in the new workspace. A
    // move to the workspace it is already in therefore counts as joined.
    move.joined = padCount(workspaceID) > 0;
    PadInfo& pad = it.value();
    pad.workspaceID = workspaceID;
    pad.padSecondaryIcon.clear();
    if (!move.joined) {
        // A pad that opens a workspace has to be its main pad. madeMain is set only when it was
        // not one before.
        if (!pad.isMainPad) {
            pad.isMainPad = true;
            pad.hideOnBlur = true;
            move.madeMain = true;
        }
        // Before the reconcile, which would drop the emptied workspace with its settings.
        if (padCount(formerID) == 0) {
            // The pad already carries the new id, so a count of 0 means it was the last one.
            // Moving the only pad of A to an unused B turns A's group and settings into B's at the
            // same position, and the reconcile then finds B's group and appends none.
            renameEntries(formerID, workspaceID);
            move.renamed = true;
        }
    }
    // If the pad joined others and left its former workspace empty, that workspace's group,
    // settings and run state are dropped here.
    reconcileWorkspaces();
    padsRegrouped(workspaceID);
    return move;
}

std::optional<WorkspaceGroup> DataStore::workspaceGroup(const std::string& workspaceID) const {
    if (workspaceID == kIndexPageID) return indexWorkspaceGroup_;
    for (const auto& g : workspaceInfos_.workspaceGroups)
        if (g.workspaceID == workspaceID) return g;
    return std::nullopt;
}

// Returns a copy, so editing the result changes nothing in the store. Stored settings are looked
// up before those kept for a workspace without pads.
std::optional<WorkspacePrefs> DataStore::workspacePrefs(const std::string& workspaceID) const {
    if (workspaceID == kIndexPageID) return indexWorkspacePrefs_;
    if (auto it = workspaceInfos_.workspacePrefs.find(workspaceID); it != workspaceInfos_.workspacePrefs.end())
        return it->second;
    if (auto it = keptWithoutPads_.find(workspaceID); it != keptWithoutPads_.end()) return it->second;
    return std::nullopt;
}

// Replaces the settings as a whole and never adds an entry: an id without one answers false, with
// no save and no signal.
bool DataStore::setWorkspacePrefs(const WorkspacePrefs& prefs) {
    auto it = workspaceInfos_.workspacePrefs.find(prefs.id);
    if (it == workspaceInfos_.workspacePrefs.end()) return false;
    it.value() = prefs;
    saveWorkspaceInfos();
    workspacePrefsChanged_.emit(WorkspacePrefsChange{prefs.id, WorkspacePref::all, prefs});
    return true;
}

template <class F>
void DataStore::changeWorkspacePrefs(const std::string& workspaceID, WorkspacePref which, F&& change) {
    // The change is made on a copy that is written back only where an entry stands, so none is
    // created here. The save and the signal follow either way, and which tells listeners the
    // setting that changed.
    WorkspacePrefs prefs = workspacePrefs(workspaceID).value_or(WorkspacePrefs{.id = workspaceID});
    change(prefs);
    if (auto it = workspaceInfos_.workspacePrefs.find(workspaceID); it != workspaceInfos_.workspacePrefs.end())
        it.value() = prefs;
    saveWorkspaceInfos();
    workspacePrefsChanged_.emit(WorkspacePrefsChange{workspaceID, which, std::move(prefs)});
}

void DataStore::setPlaySound(const std::string& workspaceID, bool playSound) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::playSound, [&](WorkspacePrefs& p) { p.playSound = playSound; });
}
void DataStore::setBadgeOnly(const std::string& workspaceID, bool badgeOnly) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::badgeOnly, [&](WorkspacePrefs& p) { p.badgeOnly = badgeOnly; });
}
void DataStore::setUserAgent(const std::string& workspaceID, const std::optional<std::string>& userAgent) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::userAgent, [&](WorkspacePrefs& p) { p.userAgent = userAgent; });
}
void DataStore::setPrivateMode(const std::string& workspaceID, bool privateMode) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::privateMode,
                         [&](WorkspacePrefs& p) { p.privateMode = privateMode; });
}
void DataStore::setAutoRefresh(const std::string& workspaceID, bool autoRefresh) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::autoRefresh,
                         [&](WorkspacePrefs& p) { p.autoRefresh = autoRefresh; });
}
void DataStore::setAlwaysOpenExternal(const std::string& workspaceID, bool alwaysOpenExternal) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::alwaysOpenExternal,
                         [&](WorkspacePrefs& p) { p.alwaysOpenExternal = alwaysOpenExternal; });
}
void DataStore::setWorkspaceShortcut(const std::string& workspaceID, const std::vector<std::int64_t>& combo) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::shortcut, [&](WorkspacePrefs& p) { p.shortcutCombo = combo; });
}
// Sets one origin's answer and leaves the others. Any kind but location goes to the media answers.
void DataStore::setOriginAnswer(const std::string& workspaceID, OriginAnswer kind, const std::string& origin,
                                bool allowed) {
    changeWorkspacePrefs(workspaceID, WorkspacePref::permissions, [&](WorkspacePrefs& p) {
        (kind == OriginAnswer::location ? p.locationOrigins : p.mediaOrigins)[origin] = allowed;
    });
}

std::optional<std::size_t> DataStore::groupIndex(const std::string& workspaceID) const {
    const auto& groups = workspaceInfos_.workspaceGroups;
    const auto it = std::find_if(groups.begin(), groups.end(),
                                 [&](const WorkspaceGroup& g) { return g.workspaceID == workspaceID; });
    if (it == groups.end()) return std::nullopt;
    return std::size_t(it - groups.begin());
}

// Here to is the index the group ends up at, counted after its removal: moving 0 to 2 in A, B, C,
// D gives B, C, A, D. Both indexes must be below the size; callers see to that.
void DataStore::moveGroup(std::size_t from, std::size_t to) {
    auto& groups = workspaceInfos_.workspaceGroups;
    WorkspaceGroup moved = std::move(groups[from]);
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(from));
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

// For changes that touch pads and groups alike. Listeners are signalled after both saves have been
// called.
void DataStore::padsRegrouped(const std::string& workspaceID) {
    savePadInfos();
    saveWorkspaceInfos();
    padsChanged_.emit(PadsChange::pads, workspaceID);
}

bool DataStore::moveWorkspaceGroup(const std::string& workspaceID, std::size_t to) {
    const auto from = groupIndex(workspaceID);
    // As to is a final index, the size itself is refused: four groups take 0 to 3.
    if (!from || to >= workspaceInfos_.workspaceGroups.size()) return false;
    moveGroup(*from, to);
    // Also when it stays in place: the drag ended there.
    saveWorkspaceInfos();
    padsChanged_.emit(PadsChange::pads, workspaceID);
    return true;
}

void DataStore::setInFullscreen(const std::string& workspaceID, bool inFullscreen) {
    // Creates the run state on first use. Nothing is saved or signalled.
    runtimeInfos_[workspaceID].inFullscreen = inFullscreen;
}

void DataStore::setBadge(const std::string& workspaceID, std::int64_t badge) {
    runtimeInfos_[workspaceID].badge = badge;
    badgeChanged_.emit(workspaceID);
}

void DataStore::clearBadge(const std::string& workspaceID) {
    // Empties the badge but keeps the entry, which also holds the fullscreen state.
    runtimeInfos_[workspaceID].badge.reset();
    badgeChanged_.emit(workspaceID);
}

// Starts at 0, which is the answer when no workspace has a badge. Badges of 3, none and 7 give 7.
std::int64_t DataStore::maxBadge() const {
    std::int64_t best = 0;
    for (const auto& [id, info] : runtimeInfos_)
        if (info.badge) best = std::max(best, *info.badge);
    return best;
}

} // namespace tav
