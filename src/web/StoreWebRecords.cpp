/*
 * Serves web records by forwarding to the stored state and the shared recipe store, holding no
 * data of its own.
 */
#include "web/StoreWebRecords.hpp"

#include "recipes/RecipeStore.hpp"

namespace tav {

std::optional<WebPadInfo> StoreWebRecords::padInfo(const std::string& padID) const { return storedweb::padInfo(padID); }

std::optional<WebWorkspacePrefs> StoreWebRecords::workspacePrefs(const std::string& workspaceID) const {
    return storedweb::workspacePrefs(workspaceID);
}

// Looks only at what is already cached; a miss gives null and adds nothing to the cache.
PadRecipePtr StoreWebRecords::cachedRecipe(const std::string& domainID) const {
    const auto& cache = RecipeStore::shared().recipeCache;
    auto it = cache.find(domainID);
    return it == cache.end() ? nullptr : it->second;
}

// Asks the store itself rather than reading its cache map, and is not const.
PadRecipePtr StoreWebRecords::recipeForDomain(const std::string& domainID) {
    return RecipeStore::shared().recipeForDomain(domainID, "");
}

bool StoreWebRecords::enableFullScreen() const { return storedweb::enableFullScreen(); }

std::string StoreWebRecords::indexPagePrefsJSON() const { return storedweb::indexPagePrefsJSON(); }

} // namespace tav
