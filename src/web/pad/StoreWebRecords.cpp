/*
 * Answers the web layer's questions about pads, workspaces, recipes and preferences by reading the
 * stores at each call. Nothing is cached here, so an answer reflects the stores at that moment.
 * Pad and workspace records are rebuilt as the web layer's own types, and an unknown id gives an
 * empty result.
 */
#include "web/pad/StoreWebRecords.hpp"

#include "recipes/RecipeStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"

namespace tav {

std::optional<WebPadInfo> StoreWebRecords::padInfo(const std::string& padID) const {
    const auto& infos = store_.padInfos();
    auto it = infos.find(padID);
    if (it == infos.end()) return std::nullopt;
    // Filled by position, so the order must follow the fields of WebPadInfo.
    return WebPadInfo{it->second.domainID, it->second.workspaceID, it->second.isMainPad, it->second.padTitle,
                      it->second.zoom};
}

std::optional<WebWorkspacePrefs> StoreWebRecords::workspacePrefs(const std::string& workspaceID) const {
    const auto prefs = store_.workspacePrefs(workspaceID);
    if (!prefs) return std::nullopt;
    return WebWorkspacePrefs{prefs->privateMode,     prefs->badgeOnly,    prefs->alwaysOpenExternal,
                             prefs->locationOrigins, prefs->mediaOrigins, prefs->locationEnabled,
                             prefs->mediaEnabled};
}

// Looks only in the cache: a miss gives null and starts no lookup in the catalogue, unlike
// recipeForDomain.
PadRecipePtr StoreWebRecords::cachedRecipe(const std::string& domainID) const {
    const auto& cache = recipes_.recipeCache;
    auto it = cache.find(domainID);
    return it == cache.end() ? nullptr : it->second;
}

PadRecipePtr StoreWebRecords::recipeForDomain(const std::string& domainID) {
    return recipes_.recipeForDomain(domainID, "");
}

bool StoreWebRecords::enableFullScreen() const { return prefs_.globalPrefs().enableFullScreen; }

std::string StoreWebRecords::indexPagePrefsJSON() const { return indexPage_.indexPagePrefsJSON(); }

std::vector<std::string> StoreWebRecords::padAddresses() const {
    std::vector<std::string> addresses;
    // A pad adds one address, or two when it has an original one; repeats are kept.
    for (const auto& [id, info] : store_.padInfos()) {
        addresses.push_back(info.padURL);
        if (info.padOrigURL) addresses.push_back(*info.padOrigURL);
    }
    return addresses;
}

} // namespace tav
