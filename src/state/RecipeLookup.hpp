#pragma once
// How the store reaches the recipe store, which sits above it. Recipes are seen as the few values the
// store's bookkeeping needs.
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct RecipeFacts {
    std::string id;
    std::string title;
    std::string icon;
    std::string rURL;
    // The recipe's start address for an empty workspace id.
    std::string initialURL;
    bool workspaceCookie = false;
    bool syncZoomValue = false;
    // A UserAgent raw value or a literal identity text.
    std::string prefUserAgent = "Safari";
};

class RecipeLookup {
  public:
    virtual ~RecipeLookup() = default;
    // Makes and keeps a recipe for a domain it does not hold yet; none only when it cannot make one.
    virtual std::optional<RecipeFacts> recipeForDomain(const std::string& domainID, const std::string& url) = 0;
    // Looks in the cache only; makes nothing.
    virtual std::optional<RecipeFacts> cachedRecipe(const std::string& domainID) const = 0;
    virtual std::vector<RecipeFacts> mostUsedRecipes() const = 0;
    virtual std::string displayNameForDomain(const std::string& domainID) const = 0;
    // A stored favourite's title names its domain's recipe, made now or later.
    virtual void nameDomain(const std::string& domainID, const std::string& title) = 0;
};

} // namespace tav
