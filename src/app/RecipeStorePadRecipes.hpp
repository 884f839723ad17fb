#pragma once
// Opening a pad asks the recipe store for the workspace id, start address and zoom.
#include "app/PadRecipes.hpp"

namespace tav {

class RecipeStore;
class DataStore;

class RecipeStorePadRecipes final : public PadRecipes {
  public:
    RecipeStorePadRecipes(RecipeStore& recipes, DataStore& store) : recipes_(recipes), store_(store) {}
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
    DataStore& store_;
};

} // namespace tav
