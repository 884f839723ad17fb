/*
 * Passes the index page's messages on to the workspaces and favourites, and opens the menus and
 * the file chooser it asks for. Anything that pops up follows one pattern: the click-outside
 * monitor is paused before opening and resumed from the closing callback. Those callbacks hold
 * references, so the monitor, and for the file chooser this object too, must outlive whatever is
 * open.
 */
#include "app/IndexPageRequests.hpp"

#include "app/AppMenus.hpp"
#include "app/ClickOutsideMonitor.hpp"
#include "app/Favourites.hpp"
#include "app/LivePads.hpp"
#include "app/Workspaces.hpp"
#include "controls/MenuPopup.hpp"
#include "pads/Pad.hpp"
#include "recipes/AvailableSearchEngines.hpp"
#include "state/Consts.hpp"
#include "state/DataStore.hpp"
#include "ui/LocalFileChooser.hpp"
#include "ui/menus/EditRecipeMenu.hpp"
#include "ui/menus/SearchEngineMenu.hpp"

namespace tav {

void IndexPageRequests::openWorkspace(const std::string& domainID, const std::string& url) {
    parts_.workspaces.openPad(domainID, url, true);
}
void IndexPageRequests::addFavorite(const std::string& domainID, const std::string& url) {
    parts_.favourites.addFavoriteRecipe(domainID, url);
}
void IndexPageRequests::removeFavorite(const std::string& domainID) {
    parts_.favourites.removeFavoriteRecipe(domainID);
}
void IndexPageRequests::updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                                       const std::string& icon) {
    parts_.favourites.updateFavoriteRecipe(domainID, title, url, icon);
}

void IndexPageRequests::openLocalFile() {
    parts_.monitor.pause(-1);
    // The id is kept rather than the window: the pad may close or be replaced while the chooser is
    // open, so the answer looks the window up again.
    const std::string indexPadID = parts_.store.indexPagePadID();
    Pad* window = parts_.livePads.window(indexPadID);
    // The urgency hint stays on while the chooser is open and is cleared when it answers.
    if (window) window->set_urgency_hint(true);
    LocalFileChooser::open(window, Consts::supportedFileExtensions(),
                           [&parts = parts_, indexPadID](std::optional<std::string> uri) {
                               if (Pad* shown = parts.livePads.window(indexPadID)) shown->set_urgency_hint(false);
                               // This runs before the answer is examined, so a cancelled choice
                               // resumes the monitor as well.
                               parts.monitor.resume(0);
                               if (uri) parts.workspaces.openPad(LocalFileChooser::domainIDForFile(*uri), *uri, true);
                           });
}

void IndexPageRequests::popUp(std::shared_ptr<Gtk::Menu> menu) {
    ClickOutsideMonitor& monitor = parts_.monitor;
    monitor.pause(-1);
    // The monitor is captured on its own, so the closing callback does not depend on this object.
    MenuPopup::popUp(std::move(menu), MenuPlacement::belowPointer(), [&monitor] { monitor.resume(0); });
}

void IndexPageRequests::toggleSearchEngineMenu() {
    auto menu = std::make_shared<SearchEngineMenu>(parts_.indexPage, parts_.favourites, parts_.imageDir);
    // The menu is filled before it is shown, with the engines available at this moment.
    menu->rebuild(availableSearchEngines());
    popUp(std::move(menu));
}

// The page has no use for it; accepted so that it is not mistaken for an unknown message.
void IndexPageRequests::popAddCustomRecipe() {}

void IndexPageRequests::popupEditRecipeMenu(const std::string& domainID) {
    popUp(std::make_shared<EditRecipeMenu>(domainID, parts_.favouritePanel, parts_.favourites));
}

void IndexPageRequests::quit() {
    // The quit function is optional; without one the request does nothing.
    if (parts_.quit) parts_.quit();
}

void IndexPageRequests::showPreferencesMenu() {
    ClickOutsideMonitor& monitor = parts_.monitor;
    monitor.pause(-1);
    parts_.menus.popUp(false, [&monitor] { monitor.resume(0); });
}

} // namespace tav
