#include "app/RecipeStorePadRecipes.hpp"

#include "recipes/RecipeStore.hpp"
#include "state/DataStore.hpp"

namespace tav {

NewPadFacts RecipeStorePadRecipes::newPad(const std::string& domainID, const std::string& address) {
    auto recipe = recipes_.recipeForDomain(domainID, address);
    NewPadFacts facts;
    facts.workspaceID = drawNewWorkspaceID(
        *recipe, [this](const std::string& id) { return store_.workspaceGroup(id) || store_.padCount(id) > 0; });
    facts.initialURL = recipe->funcGetInitialURL ? recipe->funcGetInitialURL(facts.workspaceID) : "";
    facts.defaultZoom = recipe->defaultZoomValue;
    return facts;
}

NewPadFacts RecipeStorePadRecipes::subPad(const std::string& domainID, const std::string& openerWorkspaceID,
                                          const std::string& address) {
    auto recipe = recipes_.recipeForDomain(domainID, "");
    NewPadFacts facts;
    if (recipe->funcGetWorkspaceIDFromURL)
        facts.workspaceID = recipe->funcGetWorkspaceIDFromURL(openerWorkspaceID, address);
    facts.defaultZoom = recipe->defaultZoomValue;
    return facts;
}

void RecipeStorePadRecipes::prepare(const std::string& domainID, const std::string& address) {
    recipes_.recipeForDomain(domainID, address);
}

void RecipeStorePadRecipes::setCachedTitle(const std::string& domainID, const std::string& title) {
    if (auto it = recipes_.recipeCache.find(domainID); it != recipes_.recipeCache.end() && it->second)
        it->second->title = title;
}

bool RecipeStorePadRecipes::reloadOnAwake(const std::string& domainID) {
    const auto recipe = recipes_.recipeForDomain(domainID, "");
    return recipe && recipe->reloadOnAwake;
}

} // namespace tav
