#pragma once
// The favourites shown on the index page: stored, then the index pad is told what changed.
#include "recipes/FavouriteActions.hpp"
#include "recipes/IndexPageHost.hpp"

#include <string>

namespace tav {

class DataStore;
class IndexPageStore;
class LivePads;
class PadRecipes;

class Favourites final : public FavouriteActions, public IndexPageHost {
  public:
    Favourites(const DataStore& store, IndexPageStore& indexPage, PadRecipes& recipes, LivePads& live)
        : store_(store),
          indexPage_(indexPage),
          recipes_(recipes),
          live_(live) {}

    void addFavoriteRecipe(const std::string& domainID, const std::string& url);
    void removeFavoriteRecipe(const std::string& domainID) override;
    bool updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                              const std::string& icon) override;
    // On the index pad, when there is one.
    void injectIndexPagePrefs(const std::string& extraScript) override;

  private:
    void tellIndexPage(const std::string& what, const std::string& domainID);

    const DataStore& store_;
    IndexPageStore& indexPage_;
    PadRecipes& recipes_;
    LivePads& live_;
};

} // namespace tav
