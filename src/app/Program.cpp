#include "app/Program.hpp"

#include "app/NotificationImage.hpp"
#include "platform/Localization.hpp"
#include "platform/Paths.hpp"
#include "platform/Resources.hpp"
#include "platform/SoupUpdateChecker.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "state/Consts.hpp"
#include "ui/panels/InfoTextWindow.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"
#include "ui/panels/ShortcutWindow.hpp"
#include "ui/panels/UserAgentWindow.hpp"
#include "ui/settings/ConfigMenuWindow.hpp"
#include "web/stores/PadWebViewDataStores.hpp"

#include <sys/stat.h>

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
            r.minimumMainPadSize, r.maximumMainPadSize, r.minimumSubPadSize,
            r.maximumSubPadSize};
    };
}

// A workspace's two-line tooltip from its recipe, named by its main pad's title.
TimingSupport::Tooltip workspaceTooltip(RecipeStore& recipes, const DataStore& store) {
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
      icons(resources::path("images"), IconStore::storeSources(store, recipes), &iconFetcher),
      sidebar({store,
               notes,
               icons,
               workspaceTooltip(recipes, store),
               {controller.slides, mainPads, livePads, configMenu, menus}}),
      notificationsWindow(store, notes), relauncher(spawner), hotKeys(connection),
      shell({store, notes, scheduler, sidebar, icons, notificationsWindow, connection, controller, livePads,
             mainScreens, monitor,
             [this](std::function<void()> closed) { return menus.popUp(true, std::move(closed)); }}),
      traces(icons, sidebar, scheduler), mainPads(store, livePads), mainScreens(screenSource),
      padRecipes(recipes, store, *workspaceNumbers), padMenu(PadMenuPopups::makePadMenu()),
      updates({scheduler, alerts, opener,
               [](const std::string& feed) { return std::make_unique<SoupUpdateChecker>(feed, TAV_VERSION); }},
              defaults.stringOrEmpty(defaults_keys::kServiceBaseURL), TAV_VERSION),
      about(scheduler), usage(store, defaults.stringOrEmpty(defaults_keys::kAnalyticsAppID)),
      timing(store, workspaceTooltip(recipes, store)), externalQuery([this] { return timing.answer(); }),
      steps(recipes, store, defaults, saveWarning, *padMenu, updates, usage, externalQuery, observers),
      missionControl(connection), geolocator(locationSource, monitor), engineGeolocation(geolocator, scheduler),
      controller(
          {store,          scheduler,
           padFactory,     padRecipes,
           shell,          shell,
           notes,          monitor,
           mainScreens,    screenSource,
           mainPadScreen,  activation,
           steps,          hotKeys,
           missionControl, livePads,
           traces,         notificationsWindow,
           notifier,       [this](const std::string& workspaceID) { return notificationImage(icons, workspaceID); }}),
      pointer(connection), monitor(pointer, scheduler, controller.slides),
      followers({store, notes, notificationsWindow, shell, shell, livePads, controller.settings}),
      observers(controller, connection),
      padMenus(*padMenu, monitor, sidebar,
               [this](std::function<void()> closed) {
                   // The side strip's menu and the settings panel never stand together.
                   if (configMenu.menuShown()) configMenu.hide(true);
                   return menus.popUp(false, std::move(closed), MenuPlacement::besideSideStrip());
               }),
      favouritePanel(store, controller.favourites),
      indexPageRequests({controller, store, livePads, favouritePanel, menus, resources::path("images"), quit}),
      webRecords(store, recipes),
      prompt(controller.settings, promptPlace(store),
             [this] { return std::make_unique<PopupConfirmWindow>(icons, workspaceTooltip(recipes, store)); }),
      permissionHost(store), pagePermissions(webRecords, permissionHost, controller.slides, prompt, monitor, scheduler),
      promptHost(controller.slides, store, icons), downloads(promptHost, monitor, savePanel),
      downloadFailures(notifier), engineDownloads(downloads, downloadFailures, PadViewRegistry::shared()),
      clientIdentities(paths::join(paths::appConfigDir(), "certificates")), workerNotes(scheduler),
      engineNotes(scheduler, {NotificationInfo::kMaxTitleCharacters, NotificationInfo::kMaxBodyCharacters},
                  [this](const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
                      workerNotes.place(note, std::move(answer));
                  }),
      offloadedViews(padStore, controller.workspaces),
      contents(WebPadEnvironment{webRecords, controller.workspaces, indexPageRequests, opener, engineDownloads,
                                 promptHost, pageDialogs, clientIdentities,
                                 indexPageURLIn(resources::directory()).value_or(""), controller.intake,
                                 pagePermissions, engineGeolocation, workerNotes},
               &offloadedViews),
      padStore(store, recipeSource(recipes)),
      padFactory({padStore, screenSource, mainPadScreen, contents, controller.workspaces, controller.slides,
                  controller.hotKeys, shell, padMenus, activation, opener},
                 livePads),
      delegate(controller, store, shell),
      menus({store, controller.slides, shell, livePads, traces, updates, shortcutWindow, infoText, about, saveWarning,
             alerts, scheduler, relauncher, launchAtLogin, std::move(quit)},
            monitor),
      shortcutWindow(store, controller.hotKeys, std::make_unique<ShortcutWindow>()),
      infoText(std::make_unique<InfoTextWindow>(resources::directory())),
      userAgentWindow(
          std::make_unique<UserAgentWindow>(), [this] { return store.globalPrefs().mainFrame; },
          [this](const std::string& workspaceID, const std::string& agent) { store.setUserAgent(workspaceID, agent); }),
      configMenu(std::make_unique<ConfigMenuWindow>(ConfigMenuView::Parts{
          store,
          {controller.slides, mainPads, controller.workspaces, shortcutWindow, userAgentWindow, monitor},
          icons,
          workspaceTooltip(recipes, store)})) {
    // Every write of ours runs to its end on this thread, so any temporary file there now was left by a kill.
    defaults.removeStaleTemporaries();
    store.setPrivateDataGuard(
        {[](const std::string& workspaceID) {
             if (!paths::isSafePathComponent(workspaceID)) return false;
             struct stat st {};
             const std::string folder = paths::join(PadWebViewDataStores::shared().webkitDataStorePath(), workspaceID);
             return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
         },
         [this](const std::vector<std::string>& workspaceIDs) { saveWarning.workspacesKeptPrivate(workspaceIDs); }});
}

Program::~Program() {
    // A pad's web view calls into the records, permissions and factories declared after the controller as it
    // goes: drop the pads while those still live.
    controller.workspaces.releasePads();
}

} // namespace tav
