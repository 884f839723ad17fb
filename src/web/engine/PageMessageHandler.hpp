#pragma once
// What the index page asks of the program, as typed calls. Its messages are read once, at the web view.
#include <string>

namespace tav {

class PageMessageHandler {
  public:
    virtual ~PageMessageHandler() = default;

    virtual void openWorkspace(const std::string& domainID, const std::string& url) = 0;
    virtual void addFavorite(const std::string& domainID, const std::string& url) = 0;
    virtual void removeFavorite(const std::string& domainID) = 0;
    virtual void updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                                const std::string& icon) = 0;
    virtual void openLocalFile() = 0;
    virtual void toggleSearchEngineMenu() = 0;
    virtual void popAddCustomRecipe() = 0;
    virtual void popupEditRecipeMenu(const std::string& domainID) = 0;
    // No page can send these two: no view registers them.
    virtual void quit() = 0;
    virtual void showPreferencesMenu() = 0;
};

} // namespace tav
