#pragma once
#include "web/WebPadServices.hpp"

namespace tav {

// The records as the stored state and the recipe catalogue hold them.
class StoreWebRecords : public WebRecords {
  public:
    std::optional<WebPadInfo> padInfo(const std::string& padID) const override;
    std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID) const override;
    PadRecipePtr cachedRecipe(const std::string& domainID) const override;
    PadRecipePtr recipeForDomain(const std::string& domainID) override;
    bool enableFullScreen() const override;
    std::string indexPagePrefsJSON() const override;
};

} // namespace tav
