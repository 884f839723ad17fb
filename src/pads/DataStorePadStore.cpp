/*
 * Adapts the program's stores to the interface the pads use. Readers look up a record and build a
 * small view struct from it, and setters pass straight through. Pads and workspace preferences
 * come from store_, global preferences from prefs_, recipes from a callable and save holds from
 * documents_.
 */
#include "pads/DataStorePadStore.hpp"

#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/StoredDocuments.hpp"

namespace tav {

std::optional<PadInfoView> DataStorePadStore::padInfo(const std::string& padID) const {
    const auto& pads = store_.padInfos();
    const auto it = pads.find(padID);
    if (it == pads.end()) return std::nullopt;
    const PadInfo& p = it->second;
    // The fields are given by position, so their order must match PadInfoView. A missing original
    // URL becomes an empty string, which the reader can't tell from a stored empty one.
    return PadInfoView{p.padID,    p.domainID, p.workspaceID, p.padURL,    p.padOrigURL.value_or(""),
                       p.padFrame, p.zoom,     p.offloaded,   p.isMainPad, p.alpha};
}

std::optional<PadRecipeView> DataStorePadStore::recipe(const std::string& domainID,
                                                       const std::string& workspaceID) const {
    // The callable may be unset, and then no recipe is found.
    return recipes_ ? recipes_(domainID, workspaceID) : std::nullopt;
}

std::optional<WorkspacePrefsView> DataStorePadStore::workspacePrefs(const std::string& workspaceID) const {
    const auto prefs = store_.workspacePrefs(workspaceID);
    if (!prefs) return std::nullopt;
    return WorkspacePrefsView{prefs->playSound, prefs->userAgent};
}

GlobalPrefsView DataStorePadStore::globalPrefs() const {
    const GlobalPrefs& g = prefs_.globalPrefs();
    // The position leaves as its raw integer; setMainPosition() wraps such an integer again.
    return GlobalPrefsView{g.mainFrame,
                           g.mainState,
                           g.mainPosition.rawValue,
                           g.padTriggerPlaceOrDefault(),
                           g.fasterSlideOrDefault(),
                           g.autoMute,
                           g.multiScreenBehaviorOrDefault()};
}

void DataStorePadStore::setPadFrame(const std::string& padID, const Rect& frame) { store_.setPadFrame(padID, frame); }
void DataStorePadStore::setAlpha(const std::string& padID, double alpha) { store_.setAlpha(padID, alpha); }
void DataStorePadStore::setMainFrame(const Rect& frame) { prefs_.setMainFrame(frame); }
void DataStorePadStore::setMainState(PadState state) { prefs_.setMainState(state); }
void DataStorePadStore::setMainPosition(std::int64_t position) { prefs_.setMainPosition(PadPosition(position)); }

std::shared_ptr<void> DataStorePadStore::holdSaves() {
    // The shared_ptr<void> hides the hold's type but still destroys it properly, when its last
    // copy goes. Callers must keep the pointer for as long as they want the hold.
    return std::make_shared<StoredDocuments::SaveHold>(documents_.holdSaves());
}

} // namespace tav
