/*
 * Each edit goes to the index page store first; if it took effect, a short script naming the
 * domain goes to the index pad, so the page follows the store. A removal is told whatever the
 * store held. With no open index pad the script is dropped and the stored change stands.
 */
#include "app/Favourites.hpp"

#include "app/LivePads.hpp"
#include "app/PadRecipes.hpp"
#include "platform/JsString.hpp"
#include "state/DataStore.hpp"
#include "state/IndexPageStore.hpp"

namespace tav {

void Favourites::addFavoriteRecipe(const std::string& domainID, const std::string& url) {
    if (indexPage_.addFavRecipe(domainID, url)) tellIndexPage("e.needAdd = true; e.domainID = ", domainID);
}

void Favourites::removeFavoriteRecipe(const std::string& domainID) {
    indexPage_.removeFavRecipe(domainID);
    tellIndexPage("e.needDelete = true; e.domainID = ", domainID);
}

bool Favourites::updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                                      const std::string& icon) {
    const auto update = indexPage_.updateFavRecipe(domainID, title, url, icon);
    // Unchanged values still count as success: only a refusal returns false, and neither case
    // touches the cached title or the page.
    if (update != IndexPageStore::FavUpdate::changed) return update != IndexPageStore::FavUpdate::refused;
    if (!title.empty()) recipes_.setCachedTitle(domainID, title);
    tellIndexPage("e.needUpdate = true; e.domainID = ", domainID);
    return true;
}

void Favourites::tellIndexPage(const std::string& what, const std::string& domainID) {
    // The id is pasted into script source, so it has to become an escaped literal.
    injectIndexPagePrefs(what + jsStringLiteral(domainID) + ";");
}

void Favourites::injectIndexPagePrefs(const std::string& extraScript) {
    auto index = live_.pad(store_.indexPagePadID());
    if (!index || index->closed()) return;
    index->injectIndexPagePrefs(extraScript);
}

} // namespace tav
