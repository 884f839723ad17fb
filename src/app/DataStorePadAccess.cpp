/*
 * Translates between the types of the store and recipe cache and the plain values the pads work
 * with. Reads look up the record at each call and copy its values out; a missing record gives an
 * empty result instead of defaults. Writes convert the values back and go straight to the store,
 * with nothing kept here.
 */
#include "app/DataStorePadAccess.hpp"

#include "recipes/RecipeStore.hpp"
#include "state/DataStore.hpp"

namespace tav {

namespace {
// The order x, y, width, height must stay the same here and in rect(), or a frame read and written
// back would change.
FrameValues values(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
Rect rect(const FrameValues& v) { return {v[0], v[1], v[2], v[3]}; }
} // namespace

std::optional<StoredPadValues> DataStorePadAccess::pad(const std::string& padID) const {
    const auto& pads = store_.padInfos();
    auto it = pads.find(padID);
    if (it == pads.end()) return std::nullopt;
    const PadInfo& p = it->second;
    // Values are passed by position, so their order must follow StoredPadValues; a pad without an
    // original address gets an empty string.
    return StoredPadValues{p.padID,        p.domainID, p.workspaceID, p.padURL, p.padOrigURL.value_or(""),
                           values(p.padFrame), p.zoom, p.offloaded,   p.isMainPad};
}

std::optional<StoredRecipeValues> DataStorePadAccess::recipe(const std::string& domainID,
                                                             const std::string& workspaceID) const {
    auto it = recipes_.recipeCache.find(domainID);
    // A domain can be in the cache with an empty entry, which counts as no recipe and must be
    // caught before the dereference below.
    if (it == recipes_.recipeCache.end() || !it->second) return std::nullopt;
    const PadRecipe& r = *it->second;
    StoredRecipeValues out;
    out.defaultMinWidth = r.defaultMinWidth;
    out.prefUserAgent = r.prefUserAgent;
    // Worked out anew for the given workspace at each call; a recipe without the function gives an
    // empty address.
    out.initialURL = r.funcGetInitialURL ? r.funcGetInitialURL(workspaceID) : "";
    out.minimumMainPadSize = {r.minimumMainPadSize.width, r.minimumMainPadSize.height};
    out.maximumMainPadSize = {r.maximumMainPadSize.width, r.maximumMainPadSize.height};
    out.minimumSubPadSize = {r.minimumSubPadSize.width, r.minimumSubPadSize.height};
    return out;
}

std::optional<std::pair<bool, std::optional<std::string>>> DataStorePadAccess::workspacePrefs(
    const std::string& workspaceID) const {
    auto prefs = store_.workspacePrefs(workspaceID);
    if (!prefs) return std::nullopt;
    return std::make_pair(prefs->playSound, prefs->userAgent);
}

StoredGlobalValues DataStorePadAccess::globals() const {
    const GlobalPrefs& g = store_.globalPrefs();
    StoredGlobalValues out;
    out.mainFrame = values(g.mainFrame);
    // Only Minimized counts as slid out; setSlidOut is the reverse and writes either Minimized or
    // Normal.
    out.slidOut = g.mainState == PadState::Minimized;
    out.mainPosition = g.mainPosition.rawValue;
    // A preference never set counts as Edge, so this is false; below, an unset screen behavior
    // counts as following the mouse.
    out.cornerTrigger = g.padTriggerPlace.value_or(PadTriggerPlace::Edge) == PadTriggerPlace::Corner;
    out.fasterSlide = g.fasterSlide.value_or(false);
    out.autoMute = g.autoMute;
    out.followMouse = g.multiScreenBehavior.value_or(MultiScreenBehavior::followMouse) == MultiScreenBehavior::followMouse;
    return out;
}

void DataStorePadAccess::setPadFrame(const std::string& padID, const FrameValues& frame) {
    store_.setPadFrame(padID, rect(frame));
}
void DataStorePadAccess::setMainFrame(const FrameValues& frame) { store_.setMainFrame(rect(frame)); }
void DataStorePadAccess::setSlidOut(bool slidOut) {
    store_.setMainState(slidOut ? PadState::Minimized : PadState::Normal);
}
void DataStorePadAccess::setMainPosition(std::int64_t position) { store_.setMainPosition(PadPosition(position)); }

} // namespace tav
