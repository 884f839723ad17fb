/*
 * Adapts the program's stores to the record interface the web layer reads, so that layer needs
 * none of their headers. Each call is passed to one of four stores held by reference.
 */
#pragma once
#include "web/engine/WebPadServices.hpp"

namespace tav {

class DataStore;
class GlobalPrefsStore;
class IndexPageStore;
class RecipeStore;

// The records as the stored state and the recipe catalogue hold them.
class StoreWebRecords : public WebRecords {
  public:
    // Owns none of the stores: all four must outlive this object. Only the recipe store is taken
    // as mutable, because recipeForDomain calls it through a non-const reference.
    StoreWebRecords(const DataStore& store, const GlobalPrefsStore& prefs, const IndexPageStore& indexPage,
                    RecipeStore& recipes)
        : store_(store),
          prefs_(prefs),
          indexPage_(indexPage),
          recipes_(recipes) {}

    std::optional<WebPadInfo> padInfo(const std::string& padID) const override;
    std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID) const override;
    PadRecipePtr cachedRecipe(const std::string& domainID) const override;
    PadRecipePtr recipeForDomain(const std::string& domainID) override;
    bool enableFullScreen() const override;
    std::string indexPagePrefsJSON() const override;
    std::vector<std::string> padAddresses() const override;

  private:
    const DataStore& store_;
    const GlobalPrefsStore& prefs_;
    const IndexPageStore& indexPage_;
    RecipeStore& recipes_;
};

} // namespace tav
