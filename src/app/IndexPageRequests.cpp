#include "app/IndexPageRequests.hpp"

#include "app/AppController.hpp"
#include "app/UnbuiltSteps.hpp"

namespace tav {

void IndexPageRequests::openWorkspace(const std::string& domainID, const std::string& url) {
    app_.openPad(domainID, url, true);
}
void IndexPageRequests::addFavorite(const std::string& domainID, const std::string& url) {
    app_.addFavoriteRecipe(domainID, url);
}
void IndexPageRequests::removeFavorite(const std::string& domainID) { app_.removeFavoriteRecipe(domainID); }
void IndexPageRequests::updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                                       const std::string& icon) {
    app_.updateFavoriteRecipe(domainID, title, url, icon);
}
void IndexPageRequests::openLocalFile() { unbuilt_.openLocalFile(); }
void IndexPageRequests::toggleSearchEngineMenu() { unbuilt_.toggleSearchEngineMenu(); }
void IndexPageRequests::popAddCustomRecipe() { unbuilt_.popAddCustomRecipe(); }
void IndexPageRequests::popupEditRecipeMenu(const std::string&) { unbuilt_.popupEditRecipeMenu(); }

} // namespace tav
