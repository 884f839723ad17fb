/*
 * Answers questions about recipes by turning the store's recipe objects into plain facts, built
 * afresh on each call from the recipe's present state. Every answer that carries facts goes
 * through factsOf, and the store is held by reference, so it must outlive this object.
 */
#include "recipes/RecipeStoreLookup.hpp"

#include "recipes/BuiltinRecipes.hpp"

namespace tav {

RecipeFacts RecipeStoreLookup::factsOf(PadRecipe& recipe) {
    // A recipe without an id is reported with an empty one. Except for the index page,
    // funcGetInitialURL is called here, so it must be set.
    return RecipeFacts{.id = recipe.id.value_or(""),
                       .title = recipe.title,
                       .icon = recipe.icon,
                       .rURL = recipe.rURL,
                       // The index page is never a favourite, and its address needs the page resource.
                       .initialURL = recipe.id == kIndexPageRecipeID ? std::string() : recipe.funcGetInitialURL(""),
                       .workspaceCookie = recipe.workspaceCookie,
                       .syncZoomValue = recipe.syncZoomValue,
                       .prefUserAgent = recipe.prefUserAgent};
}

// Not a pure query: an unknown domain is added to the catalogue, so the result always holds a
// value.
std::optional<RecipeFacts> RecipeStoreLookup::recipeForDomain(const std::string& domainID, const std::string& url) {
    return factsOf(*store_.recipeForDomain(domainID, url));
}

// Unlike recipeForDomain, a miss gives nothing and adds nothing.
std::optional<RecipeFacts> RecipeStoreLookup::cachedRecipe(const std::string& domainID) const {
    auto it = store_.recipeCache.find(domainID);
    if (it == store_.recipeCache.end()) return std::nullopt;
    return factsOf(*it->second);
}

std::vector<RecipeFacts> RecipeStoreLookup::mostUsedRecipes() const {
    std::vector<RecipeFacts> out;
    for (const auto& recipe : store_.mostUsedRecipes())
        out.push_back(factsOf(*recipe));
    return out;
}

std::string RecipeStoreLookup::displayNameForDomain(const std::string& domainID) const {
    // The tav:: qualifier is needed, since the bare name would find this method and recurse
    // without end.
    return tav::displayNameForDomain(domainID);
}

void RecipeStoreLookup::nameDomain(const std::string& domainID, const std::string& title) {
    store_.nameDomain(domainID, title);
}

} // namespace tav
