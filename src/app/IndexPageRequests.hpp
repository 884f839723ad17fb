#pragma once
// The index page's requests: workspaces and favourites through their coordinators, and the pop-ups and the open panel
// it asks for at the pointer. Each pop-up holds the click-outside monitor while it is open, so dismissing it by a click
// elsewhere does not also slide the pads out.
#include "web/engine/PageMessageHandler.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Gtk {
class Menu;
}

namespace tav {

class AppMenus;
class AddRecipeWindowController;
class ClickOutsideMonitor;
class DataStore;
class IndexPageStore;
class Favourites;
class LivePads;
class Workspaces;

class IndexPageRequests final : public PageMessageHandler {
  public:
    struct Parts {
        Workspaces& workspaces;
        Favourites& favourites;
        ClickOutsideMonitor& monitor;
        const DataStore& store;
        IndexPageStore& indexPage;
        LivePads& livePads;
        AddRecipeWindowController& favouritePanel;
        AppMenus& menus;
        std::string imageDir;
        std::function<void()> quit;
    };
    explicit IndexPageRequests(Parts parts) : parts_(std::move(parts)) {}

    void openWorkspace(const std::string& domainID, const std::string& url) override;
    void addFavorite(const std::string& domainID, const std::string& url) override;
    void removeFavorite(const std::string& domainID) override;
    void updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                        const std::string& icon) override;
    void openLocalFile() override;
    void toggleSearchEngineMenu() override;
    void popAddCustomRecipe() override;
    void popupEditRecipeMenu(const std::string& domainID) override;
    void quit() override;
    void showPreferencesMenu() override;

  private:
    void popUp(std::shared_ptr<Gtk::Menu> menu);

    Parts parts_;
};

} // namespace tav
