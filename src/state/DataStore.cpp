/*
 * Rebuilds the pads and workspaces from their two stored documents, repairs what disagrees between
 * them, and carries out later changes to pads. The load depends on its order: pads are pruned
 * first, workspaces are read against the pads that remain, older groups are converted, and only
 * then does DamagedStart decide which workspaces move to keptWithoutPads_. A later change to one
 * pad finds it in padInfos_, alters it, saves and then announces. Frame and opacity changes are
 * announced at once but saved by a shared timer, while adding or removing pads also reconciles the
 * workspaces before both documents are written.
 */
#include "state/DataStore.hpp"

#include "state/Consts.hpp"
#include "state/DamagedStart.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/VersionFetcher.hpp"

#include "platform/Log.hpp"
#include "platform/TextBound.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace tav {

namespace keys = defaults_keys;

namespace {

// Texts reach the stored documents only within the bound; the log names the field, never the text.
bool storable(std::string_view text, const char* field) {
    return text_bound::fits(text, std::string("stored ") + field);
}

// One text over the bound refuses the whole record; the checks stop at the first that fails, so
// only that field is tested last.
bool storable(const PadInfo& pad) {
    return storable(pad.padID, "pad id") && storable(pad.domainID, "domain id") &&
           storable(pad.workspaceID, "workspace id") && storable(pad.padURL, "pad address") &&
           storable(pad.padOrigURL.value_or(""), "pad address") && storable(pad.padPrimaryIcon, "pad icon") &&
           storable(pad.padSecondaryIcon, "pad icon") && storable(pad.padTitle, "pad title");
}

} // namespace

// Only references are kept, so all four objects must outlive the store.
DataStore::DataStore(StoredDocuments& documents, RecipeLookup& recipes, Scheduler& scheduler, VersionFetcher& fetcher)
    : documents_(documents),
      recipes_(recipes),
      scheduler_(scheduler),
      fetcher_(fetcher) {}

// The timer's callback captures this, so it must not fire after destruction. A delayed save still
// pending is dropped here, not written; savePadsForQuit has to run earlier to keep it.
DataStore::~DataStore() { delayedSave_.cancel(); }

// ---- load

bool DataStore::load() {
    using Status = StoredData::Status;
    documents_.beginLoad();
    // keptPrivate_ and storedWorkspaceIDs_ are only appended to during a load, so without clearing
    // them a second load would add to the results of the first.
    keptPrivate_.clear();
    storedWorkspaceIDs_.clear();
    keptWithoutPads_.clear();
    const StoredData padData = documents_.read(keys::kPadInfos);
    const StoredData workspaceData = documents_.read(keys::kWorkspaceInfos);

    // 1. Pads, each on its own: drop those without a domain, keep each workspace's first main pad.
    bool padsWhole = false;
    if (padData.status == Status::present) {
        auto read = record_json::readPadInfos(padData.bytes);
        padInfos_ = std::move(read.value);
        padsWhole = read.whole();
        if (!padsWhole)
            documents_.readInPart(keys::kPadInfos, padData.bytes, read.faults, record_json::encodePadInfos(padInfos_));
    }
    // The loop walks a copy because it erases from padInfos_, while mainPad looks at the live map.
    // With main pads A and B in one workspace, in that order, A finds itself and stays; B finds A
    // and is erased. If A has no domain it is already gone when B's turn comes, so B stays main.
    const PadInfoMap snapshot = padInfos_;
    for (const auto& [id, pad] : snapshot) {
        if (pad.domainID.empty()) {
            padInfos_.erase(id);
        } else if (pad.isMainPad) {
            auto main = mainPad(pad.workspaceID);
            if (main && main->padID != pad.padID) padInfos_.erase(id);
        }
    }
    // Collected after the pruning, so a workspace whose only pad had no domain counts as having no
    // pads from here on. Each id appears once, in the order of its first pad.
    std::vector<std::string> padWorkspaces;
    for (const auto& [id, pad] : padInfos_)
        if (std::find(padWorkspaces.begin(), padWorkspaces.end(), pad.workspaceID) == padWorkspaces.end())
            padWorkspaces.push_back(pad.workspaceID);

    // 2. Workspaces, each setting on its own: turn older per-service groups into one group per workspace.
    bool workspacesWhole = false;
    if (workspaceData.status == Status::present) {
        auto read = record_json::readWorkspaceInfos(workspaceData.bytes, padWorkspaces);
        // Must come before read.value is moved from below, and before the conversion and setting
        // aside, so that the ids are noted as the document named them.
        noteStoredWorkspaceIDs(read.value);
        workspacesWhole = read.whole();
        if (workspacesWhole) {
            workspaceInfos_ = std::move(read.value);
        } else {
            restoreLostWorkspaces(std::move(read.value), read.privacyUnread);
            documents_.readInPart(keys::kWorkspaceInfos, workspaceData.bytes, read.faults,
                                  record_json::encodeWorkspaceInfos(workspaceInfos_));
        }
    } else if (workspaceData.status == Status::unreadable) {
        // With nothing salvaged, each workspace that has pads, the index page's aside, gets a new
        // group and new private settings. An absent document skips this, as it holds no earlier
        // choice to protect.
        restoreLostWorkspaces({}, {});
    }
    bool migrated = false;
    auto& groups = workspaceInfos_.workspaceGroups;
    // A group without a workspace id is an older one: its members take its place in the same
    // order, and one without a domain either is dropped. For example, an older group of a and b
    // followed by c becomes a, b, c, with i moving from 0 to 2 past the inserted entries.
    // Afterwards every group has a workspaceID, which the dereference further down relies on.
    for (std::size_t i = 0; i < groups.size();) {
        if (groups[i].workspaceID) {
            ++i;
        } else if (!groups[i].domainID) {
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Copied because the erase on the next line destroys the group that owns the list.
            const std::vector<std::string> members = groups[i].workspaces;
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
            for (const auto& member : members) {
                groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(i), WorkspaceGroup{.workspaceID = member});
                ++i;
            }
            migrated = true;
        }
    }

    // Workspaces whose pads are gone keep their settings, and so their website data, until the pads come back.
    // Pads left as they are (no copy of them could be kept) are read again at the next start, as are pads that
    // cannot be read.
    const Status padStatus = documents_.leftUntouched(keys::kPadInfos) ? Status::unreadable : padData.status;
    DamagedStart::Read read{.pads = {padStatus, padsWhole},
                            .workspaces = {workspaceData.status, workspacesWhole},
                            .padWorkspaces = std::move(padWorkspaces)};
    for (const auto& group : groups)
        read.listed.push_back(*group.workspaceID);
    for (const auto& [id, prefs] : workspaceInfos_.workspacePrefs)
        read.withSettings.push_back(id);
    // Example: the pads read well and belong to workspace a only, the groups are a and b, and
    // there are settings for a, b and c. Then b and c are set aside, but only b is reported as
    // lost, because c was already out of the sidebar.
    const DamagedStart start(read);
    keepWithoutPads(start.keptWithoutPads());
    lostWorkspaces_ = start.lostNow();
    padsLost_ = start.padsLost();
    websiteDataMayBePruned_ = start.websiteDataMayBePruned();
    if (start.leaveWorkspacesAsTheyAre())
        documents_.leaveUntouched(keys::kWorkspaceInfos, "belongs to stored pads that cannot be read");
    if (!lostWorkspaces_.empty()) {
        log::warning(std::to_string(lostWorkspaces_.size()) +
                     " stored workspace(s) lost their pads; their settings and website data are kept");
        // The pads as they stood, for the user to mend; a damaged document was kept already.
        if (padData.status == Status::present && padsWhole)
            documents_.keepCopy(keys::kPadInfos, StoredDocuments::kUnreadableSeries, padData.bytes);
    }
    // Recorded at once, so the next start does not find the loss again.
    if (migrated || !lostWorkspaces_.empty()) saveWorkspaceInfos();

    // An unreadable document is there all the same: this is no first launch.
    return padData.status == Status::absent || workspaceData.status == Status::absent;
}

// Runs after load, since it goes through the pruned pads and changes settings that load has put in
// place.
void DataStore::completeLoad() {
    // 5. Services that ask for private mode.
    for (const auto& [id, pad] : padInfos_) {
        // Only a recipe already in the cache counts here; a service without one leaves its
        // workspaces' private switch as it was.
        auto recipe = recipes_.cachedRecipe(pad.domainID);
        if (!recipe || !recipe->workspaceCookie) continue;
        auto prefs = workspaceInfos_.workspacePrefs.find(pad.workspaceID);
        if (prefs != workspaceInfos_.workspacePrefs.end()) prefs.value().privateMode = true;
        saveWorkspaceInfos();
    }

    // 6. Browser versions, waiting at most the fetcher's limit.
    fetcher_.fetchUserAgentVersions(true);
}

// Takes each workspace out of both the groups and the active settings, so that its settings live
// in keptWithoutPads_ alone. saveWorkspaceInfos puts them back into what is written.
void DataStore::keepWithoutPads(const std::vector<std::string>& workspaceIDs) {
    auto& groups = workspaceInfos_.workspaceGroups;
    auto& prefs = workspaceInfos_.workspacePrefs;
    for (const auto& id : workspaceIDs) {
        std::erase_if(groups, [&](const WorkspaceGroup& g) { return g.workspaceID == id; });
        const auto it = prefs.find(id);
        if (it == prefs.end()) {
            // Whether it kept its website data apart is unknown; once its pads are back, it does.
            WorkspacePrefs unknown = newWorkspacePrefs(id);
            unknown.privateMode = true;
            keptWithoutPads_.insert_or_assign(id, std::move(unknown));
            continue;
        }
        // The settings are copied before the erase, which ends the life of the entry the iterator
        // points to.
        keptWithoutPads_.insert_or_assign(id, it->second);
        prefs.erase(it);
    }
}

// Reads older groups as well, through their member lists, because it runs before load converts
// them. Each id is noted once, even if a group and the settings both name it.
void DataStore::noteStoredWorkspaceIDs(const WorkspaceInfos& stored) {
    const auto note = [&](const std::string& id) {
        if (std::find(storedWorkspaceIDs_.begin(), storedWorkspaceIDs_.end(), id) == storedWorkspaceIDs_.end())
            storedWorkspaceIDs_.push_back(id);
    };
    for (const auto& group : stored.workspaceGroups) {
        if (group.workspaceID) note(*group.workspaceID);
        for (const auto& member : group.workspaces)
            note(member);
    }
    for (const auto& [id, prefs] : stored.workspacePrefs)
        note(id);
}

std::optional<WebsiteFoldersInUse> DataStore::websiteDataInUse() const {
    // No value means that the folders in use are unknown, which a caller must not treat as an
    // empty list: an empty list would say that no folder is needed.
    if (!websiteDataMayBePruned_) return std::nullopt;
    // Starting from the ids noted at load keeps a workspace counted even if its pads have gone
    // since. Names may repeat, as the loops below append without checking.
    WebsiteFoldersInUse inUse{.names = storedWorkspaceIDs_, .keptCopies = {}};
    for (const auto& [id, prefs] : keptWithoutPads_)
        inUse.names.push_back(id);
    for (const auto& [id, pad] : padInfos_) {
        inUse.names.push_back(pad.workspaceID);
        inUse.names.push_back(pad.domainID);
    }
    // Pads lost to damage no longer name their folders once the sound part is saved; the copy still does.
    for (const char* key : {keys::kPadInfos, keys::kWorkspaceInfos})
        for (auto& text : documents_.keptCopyTexts(key))
            inUse.keptCopies.push_back(std::move(text));
    return inUse;
}

// Needs padInfos_ loaded and pruned, because the pads tell which workspaces must have a group and
// settings.
void DataStore::restoreLostWorkspaces(WorkspaceInfos salvaged, const std::vector<std::string>& privacyUnread) {
    // Whether a workspace kept its website data apart is known only from its own switch: where that did not read,
    // it starts private, or a sign-in made now would land in the shared store. The rest of its settings are what
    // could still be read.
    workspaceInfos_ = std::move(salvaged);
    auto& groups = workspaceInfos_.workspaceGroups;
    auto& prefs = workspaceInfos_.workspacePrefs;
    const auto unread = [&](const std::string& id) {
        return std::find(privacyUnread.begin(), privacyUnread.end(), id) != privacyUnread.end();
    };
    std::vector<std::string> seen;
    for (const auto& [id, pad] : padInfos_) {
        const std::string& wid = pad.workspaceID;
        // The first pad of a workspace settles it, so several pads sharing one id add a single
        // group and a single entry in keptPrivate_.
        if (wid == kIndexPageID || std::find(seen.begin(), seen.end(), wid) != seen.end()) continue;
        seen.push_back(wid);
        // Older groups are not converted yet, so membership in one counts as listed. Adding a
        // separate group here would leave the workspace in the sidebar twice after the conversion.
        const auto listed = [&](const WorkspaceGroup& g) {
            return g.workspaceID == wid ||
                   (!g.workspaceID && std::find(g.workspaces.begin(), g.workspaces.end(), wid) != g.workspaces.end());
        };
        if (std::none_of(groups.begin(), groups.end(), listed)) groups.push_back(WorkspaceGroup{.workspaceID = wid});
        if (prefs.find(wid) == prefs.end()) {
            WorkspacePrefs fresh = newWorkspacePrefs(wid);
            if (auto recipe = recipes_.recipeForDomain(pad.domainID, "")) fresh.userAgent = recipe->prefUserAgent;
            fresh.privateMode = true;
            prefs.insert_or_assign(wid, std::move(fresh));
            keptPrivate_.push_back(wid);
        } else if (unread(wid)) {
            // Only noted here; the loop after this one sets the switch.
            keptPrivate_.push_back(wid);
        }
    }
    // Goes through all settings, not just those of workspaces with pads, so a workspace about to
    // be set aside also turns private if its switch did not read. Such a workspace is not counted
    // in keptPrivate_.
    for (auto it = prefs.begin(); it != prefs.end(); ++it)
        if (it->first != kIndexPageID && unread(it->first)) it.value().privateMode = true;
    if (keptPrivate_.empty()) return;
    log::warning("The stored workspaces could not all be read; " + std::to_string(keptPrivate_.size()) +
                 " workspace(s) start private");
}

// ---- writers

void DataStore::savePadInfos() { documents_.write(keys::kPadInfos, record_json::encodePadInfos(padInfos_)); }
void DataStore::saveWorkspaceInfos() {
    // Settings set aside are merged into a copy, so workspaceInfos_ itself stays free of them. At
    // the next load they appear as settings without a group: if the pads are still missing they
    // are set aside again, but not reported as lost a second time.
    if (keptWithoutPads_.empty()) {
        documents_.write(keys::kWorkspaceInfos, record_json::encodeWorkspaceInfos(workspaceInfos_));
        return;
    }
    // Settings without a group: no sidebar entry, and a reader that knows nothing of them keeps them too.
    WorkspaceInfos stored = workspaceInfos_;
    for (const auto& [id, prefs] : keptWithoutPads_)
        stored.workspacePrefs.insert_or_assign(id, prefs);
    documents_.write(keys::kWorkspaceInfos, record_json::encodeWorkspaceInfos(stored));
}

// ---- pads

bool DataStore::addPad(const PadInfo& record) {
    if (!storable(record)) return false;
    padInfos_.insert_or_assign(record.padID, record);
    // Groups and settings must match the new set of pads before padsRegrouped, which writes both
    // documents and announces the change. An id already in use has its record replaced.
    reconcileWorkspaces();
    padsRegrouped(record.workspaceID);
    return true;
}

bool DataStore::removePad(const std::string& padID) {
    auto it = padInfos_.find(padID);
    if (it == padInfos_.end()) return false;
    // Copied before the erase, because the announcement still needs the workspace after the record
    // is gone.
    const std::string workspaceID = it->second.workspaceID;
    padInfos_.erase(it);
    reconcileWorkspaces();
    padsRegrouped(workspaceID);
    return true;
}

// ---- pad setters

template <class F> bool DataStore::changePad(const std::string& padID, F&& change) {
    // False tells the setters that no pad was altered, so they skip both the save and the
    // announcement.
    auto it = padInfos_.find(padID);
    if (it == padInfos_.end()) return false;
    change(it.value());
    return true;
}

void DataStore::padChanged(const std::string& padID, PadsChange what, bool save) {
    if (save) savePadInfos();
    // Looked up after the change, so a pad given a new workspace is announced for the one it is
    // now in, not the one it left.
    const auto it = padInfos_.find(padID);
    padsChanged_.emit(what, it == padInfos_.end() ? std::string() : it->second.workspaceID);
}

void DataStore::setPadIcon(const std::string& padID, const std::string& icon, bool primary) {
    if (!storable(icon, "pad icon")) return;
    if (changePad(padID, [&](PadInfo& p) { (primary ? p.padPrimaryIcon : p.padSecondaryIcon) = icon; }))
        padChanged(padID, PadsChange::icon, true);
}
void DataStore::setPadURL(const std::string& padID, const std::string& url) {
    if (!storable(url, "pad address")) return;
    if (changePad(padID, [&](PadInfo& p) { p.padURL = url; })) padChanged(padID, PadsChange::address, true);
}
void DataStore::setIsMainPad(const std::string& padID, bool isMainPad) {
    if (changePad(padID, [&](PadInfo& p) { p.isMainPad = isMainPad; })) padChanged(padID, PadsChange::pads, true);
}
void DataStore::setOffloaded(const std::string& padID, bool offloaded) {
    if (changePad(padID, [&](PadInfo& p) { p.offloaded = offloaded; })) padChanged(padID, PadsChange::offloaded, true);
}
void DataStore::setDomainID(const std::string& padID, const std::string& domainID) {
    if (changePad(padID, [&](PadInfo& p) { p.domainID = domainID; })) padChanged(padID, PadsChange::pads, true);
}
// Changes the field alone: unlike addPad and removePad, it does not reconcile groups and settings
// with the pads.
void DataStore::setWorkspaceID(const std::string& padID, const std::string& workspaceID) {
    if (changePad(padID, [&](PadInfo& p) { p.workspaceID = workspaceID; })) padChanged(padID, PadsChange::pads, true);
}
void DataStore::setHideOnBlur(const std::string& padID, bool hideOnBlur) {
    if (changePad(padID, [&](PadInfo& p) { p.hideOnBlur = hideOnBlur; })) padChanged(padID, PadsChange::look, true);
}

void DataStore::setPadFrame(const std::string& padID, const Rect& frame) {
    // JSON has no form for infinity or not-a-number, so such a value could not be stored and read
    // back.
    if (!frame.isFinite()) {
        log::warning("Ignored a pad frame that is not finite");
        return;
    }
    if (!changePad(padID, [&](PadInfo& p) { p.padFrame = frame; })) return;
    // A drag can change the frame many times a second, so the write is left to the timer, while
    // listeners hear of each change at once through the call below.
    scheduleDelayedSave();
    padChanged(padID, PadsChange::look, false);
}

void DataStore::setAlpha(const std::string& padID, double alpha) {
    if (!std::isfinite(alpha)) {
        log::warning("Ignored a pad opacity that is not finite");
        return;
    }
    if (!changePad(padID, [&](PadInfo& p) { p.alpha = alpha; })) return;
    scheduleDelayedSave();
    padChanged(padID, PadsChange::look, false);
}

void DataStore::setZoom(const std::string& padID, double zoom) {
    if (!std::isfinite(zoom)) {
        log::warning("Ignored a zoom that is not finite");
        return;
    }
    auto it = padInfos_.find(padID);
    if (it == padInfos_.end()) return;
    const std::string domain = it->second.domainID;
    auto recipe = recipes_.recipeForDomain(domain, "");
    // With syncZoomValue, every pad of the same service takes the zoom, whatever its workspace.
    // Without a recipe, or with the switch off, only the named pad does.
    if (recipe && recipe->syncZoomValue) {
        for (auto p = padInfos_.begin(); p != padInfos_.end(); ++p)
            if (p->second.domainID == domain) p.value().zoom = zoom;
    } else {
        it.value().zoom = zoom;
    }
    // One write and one announcement cover all pads changed above; the workspace announced is the
    // named pad's.
    padChanged(padID, PadsChange::look, true);
}

// A throttle from the first change, not a debounce: a long drag is written every 2 s.
void DataStore::scheduleDelayedSave() {
    // Changes at 0, 0.5 and 1.9 s share the timer set at 0 and are written together at 2.0 s. A
    // change at 2.1 s starts a new timer, due at 4.1 s.
    if (delayedSaving_) return;
    delayedSaving_ = true;
    delayedSave_ = scheduler_.schedule(kDelayedSaveSeconds, [this] { performDelayedSave(); });
}

void DataStore::performDelayedSave() {
    // While this flag stays set, scheduleDelayedSave returns early, so leaving it set would stop
    // all later delayed saves.
    delayedSaving_ = false;
    savePadInfos();
}

void DataStore::savePadsForQuit() {
    // Cancelled first so that the timer does not write a second time. The write that follows
    // happens even if no change was waiting.
    delayedSave_.cancel();
    performDelayedSave();
}

void DataStore::removePads(const std::string& workspaceID) {
    // An empty id drops every pad in memory only: nothing is saved, reconciled or announced on
    // this path.
    if (workspaceID.empty()) {
        padInfos_.clear();
        return;
    }
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
    // forward only past pads it keeps.
    for (auto it = padInfos_.begin(); it != padInfos_.end();) {
        if (it->second.workspaceID == workspaceID)
            it = padInfos_.erase(it);
        else
            ++it;
    }
    reconcileWorkspaces();
    // Reached even if no pad matched, so the documents are written and the change announced either
    // way, unlike removePad with an unknown id.
    padsRegrouped(workspaceID);
}

// ---- pad queries

std::optional<PadInfo> DataStore::mainPad(const std::string& workspaceID) const {
    for (const auto& [id, pad] : padInfos_)
        if (pad.workspaceID == workspaceID && pad.isMainPad) return pad;
    return std::nullopt;
}

// Takes the service of the first pad found, main or not; the result is empty if the workspace has
// no pads.
std::string DataStore::domainID(const std::string& workspaceID) const {
    for (const auto& [id, pad] : padInfos_)
        if (pad.workspaceID == workspaceID) return pad.domainID;
    return {};
}

// An empty id counts the pads of all workspaces together.
std::size_t DataStore::padCount(const std::string& workspaceID) const {
    if (workspaceID.empty()) return padInfos_.size();
    return static_cast<std::size_t>(std::count_if(padInfos_.begin(), padInfos_.end(),
                                                  [&](const auto& e) { return e.second.workspaceID == workspaceID; }));
}

// The index page's pad is recognised by its domain id, not by its workspace id; the result is
// empty if there is none.
std::string DataStore::indexPagePadID() const {
    for (const auto& [id, pad] : padInfos_)
        if (pad.domainID == kIndexPageID) return pad.padID;
    return {};
}

} // namespace tav
