#pragma once
// The central controller's favourite operations, for the favourite panel and its edit menu.
#include <string>

namespace tav {

class FavouriteActions {
  public:
    virtual ~FavouriteActions() = default;
    // Empty texts keep the stored values; the index page is told when anything changed. False when the store
    // refused a text (over its bound): nothing changed then.
    virtual bool updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                                      const std::string& icon) = 0;
    virtual void removeFavoriteRecipe(const std::string& domainID) = 0;
};

} // namespace tav
