#pragma once
// Opening a pad asks the recipe store for the workspace id, start address and zoom; new workspace ids draw
// their numbers from the given source.
#include "app/PadRecipes.hpp"

namespace tav {

class RecipeStore;
class DataStore;
class RandomSource;

class RecipeStorePadRecipes final : public PadRecipes {
  public:
    RecipeStorePadRecipes(RecipeStore& recipes, const DataStore& store, RandomSource& random)
        : recipes_(recipes),
          store_(store),
          random_(random) {}
    NewPadFacts newPad(const std::string& domainID, const std::string& address) override;
    NewPadFacts subPad(const std::string& domainID, const std::string& openerWorkspaceID,
                       const std::string& address) override;
    void prepare(const std::string& domainID, const std::string& address) override;
    OwnWorkspaceFacts ownWorkspace(const std::string& domainID, const std::string& address) override;
    std::string workspaceOfAddress(const std::string& domainID, const std::string& workspaceID,
                                   const std::string& address) override;
    void setCachedTitle(const std::string& domainID, const std::string& title) override;
    bool reloadOnAwake(const std::string& domainID) override;

  private:
    RecipeStore& recipes_;
    const DataStore& store_;
    RandomSource& random_;
};

} // namespace tav
