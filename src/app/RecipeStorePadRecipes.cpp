/*
 * Answers what a pad needs to open (workspace id, start address, zoom) by asking the recipe store
 * for the domain's recipe. New ids are drawn from the random source and tested against the data
 * store, which is only read. workspaceOfAddress looks in the recipe cache alone, so it has an
 * answer only for a domain whose recipe is already there.
 */
#include "app/RecipeStorePadRecipes.hpp"

#include "recipes/RecipeStore.hpp"
#include "recipes/URLHelper.hpp"
#include "state/DataStore.hpp"

namespace tav {

NewPadFacts RecipeStorePadRecipes::newPad(const std::string& domainID, const std::string& address) {
    auto recipe = recipes_.recipeForDomain(domainID, address);
    NewPadFacts facts;
    // An id counts as taken when a workspace group has it or when pads are still counted under it
    // without a group.
    facts.workspaceID = drawNewWorkspaceID(*recipe, random_, [this](const std::string& id) {
        return store_.workspaceGroup(id) || store_.padCount(id) > 0;
    });
    facts.initialURL = recipe->funcGetInitialURL ? recipe->funcGetInitialURL(facts.workspaceID) : "";
    facts.defaultZoom = recipe->defaultZoomValue;
    return facts;
}

NewPadFacts RecipeStorePadRecipes::subPad(const std::string& domainID, const std::string& openerWorkspaceID,
                                          const std::string& address) {
    auto recipe = recipes_.recipeForDomain(domainID, "");
    NewPadFacts facts;
    // A sub pad draws no new id: its workspace follows from the opener's id and the address.
    if (recipe->funcGetWorkspaceIDFromURL)
        facts.workspaceID = recipe->funcGetWorkspaceIDFromURL(openerWorkspaceID, address);
    facts.defaultZoom = recipe->defaultZoomValue;
    return facts;
}

void RecipeStorePadRecipes::prepare(const std::string& domainID, const std::string& address) {
    recipes_.recipeForDomain(domainID, address);
}

OwnWorkspaceFacts RecipeStorePadRecipes::ownWorkspace(const std::string& domainID, const std::string& address) {
    OwnWorkspaceFacts facts{domainID, {}};
    // An address without a registrable domain (an IP address, a file) would leave the pad no domain at all.
    if (!address.empty())
        if (std::string host = URLHelper::hostWithoutWWW(address); !host.empty()) facts.domainID = std::move(host);
    // Uses the domain settled above, so the id is drawn with the recipe of the address's host when
    // there is one.
    auto recipe = recipes_.recipeForDomain(facts.domainID, address);
    facts.workspaceID = drawNewWorkspaceID(*recipe, random_, [this](const std::string& id) {
        return store_.workspaceGroup(id) || store_.padCount(id) > 0;
    });
    return facts;
}

std::string RecipeStorePadRecipes::workspaceOfAddress(const std::string& domainID, const std::string& workspaceID,
                                                      const std::string& address) {
    // find makes no recipe and adds no entry, unlike a lookup with operator[].
    const auto it = recipes_.recipeCache.find(domainID);
    if (it == recipes_.recipeCache.end() || !it->second || !it->second->funcGetWorkspaceIDFromURL) return {};
    return it->second->funcGetWorkspaceIDFromURL(workspaceID, address);
}

void RecipeStorePadRecipes::setCachedTitle(const std::string& domainID, const std::string& title) {
    recipes_.nameDomain(domainID, title);
}

bool RecipeStorePadRecipes::reloadOnAwake(const std::string& domainID) {
    const auto recipe = recipes_.recipeForDomain(domainID, "");
    return recipe && recipe->reloadOnAwake;
}

} // namespace tav
