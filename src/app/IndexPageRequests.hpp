#pragma once
// The index page's requests, carried out by the controller or, where there is no step yet, the unbuilt steps.
#include "web/PageMessageHandler.hpp"

namespace tav {

class AppController;
class UnbuiltSteps;

class IndexPageRequests final : public PageMessageHandler {
  public:
    IndexPageRequests(AppController& app, UnbuiltSteps& unbuilt) : app_(app), unbuilt_(unbuilt) {}

    void openWorkspace(const std::string& domainID, const std::string& url) override;
    void addFavorite(const std::string& domainID, const std::string& url) override;
    void removeFavorite(const std::string& domainID) override;
    void updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                        const std::string& icon) override;
    void openLocalFile() override;
    void toggleSearchEngineMenu() override;
    void popAddCustomRecipe() override;
    void popupEditRecipeMenu(const std::string& domainID) override;

  private:
    AppController& app_;
    UnbuiltSteps& unbuilt_;
};

} // namespace tav
