#include "app/Program.hpp"

#include "app/NotificationImage.hpp"
#include "platform/Localization.hpp"
#include "platform/Paths.hpp"
#include "platform/Resources.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "state/Consts.hpp"
#include "ui/PopupConfirmWindow.hpp"
#include "web/CookieHelper.hpp"
#include "web/PadWebViewDataStores.hpp"
#include "web/WebCacheCleaner.hpp"

#include <gtkmm/menuitem.h>

namespace tav {

namespace {

// What the pads read of a domain's cached recipe.
DataStorePadStore::RecipeSource recipeSource(RecipeStore& recipes) {
    return [&recipes](const std::string& domainID, const std::string& workspaceID) -> std::optional<PadRecipeView> {
        auto it = recipes.recipeCache.find(domainID);
        if (it == recipes.recipeCache.end() || !it->second) return std::nullopt;
        const PadRecipe& r = *it->second;
        return PadRecipeView{
            r.defaultMinWidth,    r.prefUserAgent,      r.funcGetInitialURL ? r.funcGetInitialURL(workspaceID) : "",
            r.minimumMainPadSize, r.maximumMainPadSize, r.minimumSubPadSize};
    };
}

// The pads' context menu: back, forward, reload, opacity and close, found by tag.
std::unique_ptr<Gtk::Menu> makePadMenu() {
    auto menu = std::make_unique<Gtk::Menu>();
    const std::pair<int, const char*> items[] = {
        {1, "Back"}, {2, "Forward"}, {3, "Reload"}, {4, "Opacity"}, {6, "Close"}};
    for (const auto& [tag, title] : items) {
        auto* item = Gtk::manage(new Gtk::MenuItem(localized(title)));
        item->set_data("tag", GINT_TO_POINTER(tag));
        menu->append(*item);
    }
    menu->show_all();
    return menu;
}

// The icon store's sources; the status image's colour follows the unread notes.
IconStore::Sources iconSources(const DataStore& store, RecipeStore& recipes, const NotificationStore& notes) {
    auto sources = IconStore::storeSources(store, recipes);
    sources.totalUnreadCount = [&notes] { return std::int64_t(notes.totalUnreadCount()); };
    return sources;
}

// A workspace's tooltip, from its service's recipe and its main pad's title (as the sidebar shows it).
std::function<std::string(const std::string&)> workspaceTooltip(RecipeStore& recipes, DataStore& store) {
    return [&recipes, &store](const std::string& workspaceID) {
        const auto recipe = recipes.recipeForDomain(store.domainID(workspaceID), "");
        if (!recipe) return std::string();
        const auto pad = store.mainPad(workspaceID);
        return recipe->funcGenTooltip()(workspaceID, pad ? std::optional(pad->padTitle) : std::nullopt);
    };
}

// The prompt centres on the main pad frame for a main pad, else on the pad's own stored frame.
PopupConfirmWindowController::PlaceOf promptPlace(const DataStore& store) {
    return [&store](const std::string& padID) -> std::optional<PopupConfirmWindowController::PadPlace> {
        const auto found = store.padInfos().find(padID);
        if (found == store.padInfos().end()) return std::nullopt;
        const PadInfo& pad = found->second;
        return PopupConfirmWindowController::PadPlace{pad.workspaceID,
                                                      pad.isMainPad ? store.globalPrefs().mainFrame : pad.padFrame};
    };
}

} // namespace

// The recipes come first: the stored state reads them from its load on.
Program::Program(std::function<void()> quit)
    : saveWarning(notifier, MainLoopScheduler::shared()), defaults(paths::defaultsDir(), &saveWarning),
      recipes(defaults, RecipeStore::Options{builtinRecipes(), resources::path("recipes.json"), paths::userDataDir()}),
      recipeLookup(recipes), scheduler(MainLoopScheduler::shared()),
      versions(defaults.stringOrEmpty(defaults_keys::kServiceBaseURL), Consts::applyUserAgentVersions),
      store(defaults, recipeLookup, scheduler, versions),
      icons(resources::path("images"), iconSources(store, recipes, notes), &iconFetcher),
      sidebar({store, notes, icons,
               [this](const std::string& workspaceID) {
                   const auto recipe = recipes.recipeForDomain(store.domainID(workspaceID), "");
                   if (!recipe) return std::string();
                   const auto pad = store.mainPad(workspaceID);
                   return recipe->funcGenTooltip()(workspaceID, pad ? std::optional(pad->padTitle) : std::nullopt);
               }}),
      relauncher(spawner), shell(store, scheduler, sidebar, icons, unbuilt), mainScreens(screenSource),
      padRecipes(recipes, store), padMenu(makePadMenu()), steps(recipes, store, *padMenu, unbuilt), pointer(connection),
      monitor(pointer, scheduler),
      controller({store, scheduler, padFactory, padRecipes, shell, notes, monitor, mainScreens, steps}),
      padHost(controller, shell, sidebar, livePads, screenSource, unbuilt,
              [this](std::function<void()> closed) { return menus.popUp(false, std::move(closed)); }),
      webPadHost(controller, store, livePads, unbuilt), indexPageRequests(controller, unbuilt),
      webRecords(store, recipes),
      prompt(controller, promptPlace(store),
             [this] { return std::make_unique<PopupConfirmWindow>(icons, workspaceTooltip(recipes, store)); }),
      permissionHost(controller, store, prompt), pagePermissions(webRecords, permissionHost, scheduler),
      contents(WebPadEnvironment{webRecords, webPadHost, indexPageRequests, opener,
                                 indexPageURLIn(resources::directory()).value_or(""), &controller, &pagePermissions},
               &placeholders),
      padStore(store, recipeSource(recipes)), padFactory({padStore, padHost, screenSource, contents}, livePads),
      delegate(controller, store, shell),
      menus(controller, shell, store, scheduler, relauncher, monitor,
            {[] { CookieHelper::clearAllCookies(); }, [] { PadWebViewDataStores::shared().removeAll(); },
             [] { WebCacheCleaner::clean(); }, std::move(quit)}),
      sidebarActions(
          controller, store, [this](const std::string& padID) { return livePads.window(padID); },
          [this](Gtk::Widget&, std::function<void()> closed) { return menus.popUp(false, std::move(closed)); }) {
    shell.connect(controller, mainScreens, monitor);
    shell.setStatusMenu([this](std::function<void()> closed) { return menus.popUp(true, std::move(closed)); });
    sidebar.setActions(&sidebarActions);
    controller.setNotifier(&notifier,
                           [this](const std::string& workspaceID) { return notificationImage(icons, workspaceID); });
}

Program::~Program() = default;

} // namespace tav
