#pragma once
// The stored state's view of the recipe store (state cannot include recipes, so it declares the interface).
#include "recipes/RecipeStore.hpp"
#include "state/RecipeLookup.hpp"

namespace tav {

class RecipeStoreLookup final : public RecipeLookup {
  public:
    explicit RecipeStoreLookup(RecipeStore& store) : store_(store) {}

    std::optional<RecipeFacts> recipeForDomain(const std::string& domainID, const std::string& url) override;
    std::optional<RecipeFacts> cachedRecipe(const std::string& domainID) const override;
    std::vector<RecipeFacts> mostUsedRecipes() const override;
    std::string displayNameForDomain(const std::string& domainID) const override;
    void nameDomain(const std::string& domainID, const std::string& title) override;

    static RecipeFacts factsOf(PadRecipe& recipe);

  private:
    RecipeStore& store_;
};

} // namespace tav
