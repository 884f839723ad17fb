/*
 * Builds the long-lived parts of a run in one constructor, joins those that need each other, and
 * takes the pads down first at the end. Initialisation follows the order of declaration in the
 * class, whatever the order of the list here, so moving a member changes what its neighbours may
 * use. One case is quit: menus takes a copy, then indexPageRequests, declared later, moves it
 * away; with the two swapped, the menus would get a moved-from function. The constructor body then
 * calls closeLoops, which hands earlier parts the later ones they call.
 */
#include "app/Program.hpp"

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

namespace tav {

namespace {

// What the pads read of a domain's cached recipe.
DataStorePadStore::RecipeSource recipeSource(RecipeStore& recipes) {
    // Holds the recipe store by reference and reads it anew on each call. That is sound for
    // padStore, which is declared after recipes and so is destroyed before it.
    return [&recipes](const std::string& domainID, const std::string& workspaceID) -> std::optional<PadRecipeView> {
        // find leaves the cache as it is, where the index operator would add an empty entry for
        // each unknown domain.
        auto it = recipes.recipeCache.find(domainID);
        // An entry may be present but empty, so both cases answer that there is no recipe, and
        // nothing below has to test for null.
        if (it == recipes.recipeCache.end() || !it->second) return std::nullopt;
        const PadRecipe& r = *it->second;
        // Filled by position: a field added to or moved within PadRecipeView has to be matched
        // here, or sizes of the same type would silently change places. The initial URL is worked
        // out for the given workspace, and stays empty when the recipe has no function for it.
        return PadRecipeView{
            r.defaultMinWidth,    r.prefUserAgent,      r.funcGetInitialURL ? r.funcGetInitialURL(workspaceID) : "",
            r.minimumMainPadSize, r.maximumMainPadSize, r.minimumSubPadSize,
            r.maximumSubPadSize};
    };
}

// A workspace's two-line tooltip from its recipe, named by its main pad's title.
TimingSupport::Tooltip workspaceTooltip(RecipeStore& recipes, const DataStore& store) {
    // Shared by the timing support, the sidebar, the permission prompt and the settings panel,
    // each of which gets its own function over the same two stores. Recipe and title are looked up
    // at the time of the call, so a renamed pad shows its new title the next time a tooltip is
    // asked for.
    return [&recipes, &store](const std::string& workspaceID) {
        const auto recipe = recipes.recipeForDomain(store.domainID(workspaceID), "");
        // A workspace without a recipe gets an empty tooltip. The type is spelled out because the
        // lambda declares no return type, so both of its returns must deduce the same one; a bare
        // "" would not compile beside the string below.
        if (!recipe) return std::string();
        const auto pad = store.mainPad(workspaceID);
        // The first call fetches the recipe's tooltip function and the second runs it. Without a
        // main pad the title is passed as absent, not as empty text, which leaves the choice of a
        // name to the recipe.
        return recipe->funcGenTooltip()(workspaceID, pad ? std::optional(pad->padTitle) : std::nullopt);
    };
}

// The prompt centres on the main pad frame for a main pad, else on the pad's own stored frame.
PopupConfirmWindowController::PlaceOf promptPlace(const DataStore& store, const GlobalPrefsStore& prefs) {
    // The place is worked out for each request, not when the prompt controller is made, so a pad
    // that has been moved or resized since is met at its present stored frame.
    return [&store, &prefs](const std::string& padID) -> std::optional<PopupConfirmWindowController::PadPlace> {
        const auto found = store.padInfos().find(padID);
        // A pad may have lost its record by the time a prompt is wanted. The caller then gets no
        // place at all, not a made-up frame.
        if (found == store.padInfos().end()) return std::nullopt;
        // Refers into the store's own records, so it must not be kept beyond this call; what is
        // returned below is a separate value.
        const PadInfo& pad = found->second;
        // Main pads have one frame in common, kept in the global preferences, so two main pads of
        // different workspaces give the same frame here with different workspace ids. Each sub pad
        // gives its own.
        return PopupConfirmWindowController::PadPlace{pad.workspaceID,
                                                      pad.isMainPad ? prefs.globalPrefs().mainFrame : pad.padFrame};
    };
}

} // namespace

// The recipes come first: the stored state reads them from its load on.
Program::Program(std::function<void()> quit, int crashesInARow)
    : saveWarning(notifier, MainLoopScheduler::shared()),
      defaults(paths::defaultsDir(), &saveWarning),
      recipes(defaults, RecipeStore::Options{builtinRecipes(), resources::path("recipes.json"), paths::userDataDir()}),
      recipeLookup(recipes),
      scheduler(MainLoopScheduler::shared()),
      versions(defaults.stringOrEmpty(defaults_keys::kServiceBaseURL), Consts::applyUserAgentVersions),
      documents(defaults, scheduler),
      prefs(documents),
      indexPage(documents, recipeLookup),
      store(documents, recipeLookup, scheduler, versions),
      icons(resources::path("images"), IconStore::storeSources(store, prefs, recipes), &iconFetcher),
      relauncher(spawner),
      hotKeyService(connection),
      missionControl(connection),
      mainPads(store, livePads),
      mainScreens(screenSource),
      padRecipes(recipes, store, *workspaceNumbers),
      padMenu(PadMenuPopups::makePadMenu()),
      updates(
          {
              .scheduler = scheduler,
              .alerts = alerts,
              .opener = opener,
              .makeChecker =
                  [](const std::string& feed) { return std::make_unique<SoupUpdateChecker>(feed, TAV_VERSION); },
          },
          defaults.stringOrEmpty(defaults_keys::kServiceBaseURL), TAV_VERSION),
      about(scheduler),
      usage(store, prefs, defaults.stringOrEmpty(defaults_keys::kAnalyticsAppID)),
      timing(store, prefs, workspaceTooltip(recipes, store)),
      externalQuery([this] { return timing.answer(); }),
      steps(recipes, store, documents, defaults, saveWarning, *padMenu, updates, usage, externalQuery),
      pointer(connection),
      monitor(pointer, scheduler),
      geolocator(locationSource, monitor),
      engineGeolocation(geolocator, scheduler),
      notificationsWindow(store, notes),
      sidebar({
          .store = store,
          .prefs = prefs,
          .notes = notes,
          .icons = icons,
          .recipeTooltip = workspaceTooltip(recipes, store),
      }),
      slides({
          .store = store,
          .prefs = prefs,
          .documents = documents,
          .scheduler = scheduler,
          .live = livePads,
          .notes = notes,
          .monitor = monitor,
          .screens = mainScreens,
          .padScreens = screenSource,
          .mainScreen = mainPadScreen,
          .app = activation,
      }),
      shell({
          .store = store,
          .prefs = prefs,
          .notes = notes,
          .scheduler = scheduler,
          .sidebar = sidebar,
          .icons = icons,
          .notificationsWindow = notificationsWindow,
          .connection = connection,
          .slides = slides,
          .live = livePads,
          .screens = mainScreens,
          .monitor = monitor,
          .statusMenu = [this](std::function<void()> closed) { return menus.popUp(true, std::move(closed)); },
      }),
      traces(icons, sidebar, scheduler),
      favourites(store, indexPage, padRecipes, livePads),
      settings({
          .store = store,
          .scheduler = scheduler,
          .traces = traces,
          .live = livePads,
          .monitor = monitor,
      }),
      hotKeys({
          .store = store,
          .prefs = prefs,
          .service = hotKeyService,
          .shell = shell,
          .screens = mainScreens,
          .slides = slides,
      }),
      workspaces({
          .store = store,
          .prefs = prefs,
          .scheduler = scheduler,
          .recipes = padRecipes,
          .shell = shell,
          .traces = traces,
          .live = livePads,
          .screens = mainScreens,
          .slides = slides,
          .hotKeys = hotKeys,
          .favourites = favourites,
      }),
      notificationImages(icons),
      intake({
          .store = store,
          .notes = notes,
          .notesList = notificationsWindow,
          .live = livePads,
          .slides = slides,
          .notifier = notifier,
          .imageFor = [this](const std::string& workspaceID) { return notificationImages.imageFor(workspaceID); },
      }),
      workerNotes(scheduler), // told by the followers which workspace the user had in front
      engineNotes(
          scheduler, {NotificationInfo::kMaxTitleCharacters, NotificationInfo::kMaxBodyCharacters},
          [this](const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
              // The answer is passed on, not given here: from now on workerNotes holds the means
              // to reply to the engine. workerNotes is declared before engineNotes, so a note that
              // arrives as soon as the bus exists already finds it made.
              workerNotes.place(note, std::move(answer));
          },
          [this] { workerNotes.engineGaveUp(); }),
      startup({
          .store = store,
          .prefs = prefs,
          .indexPage = indexPage,
          .documents = documents,
          .scheduler = scheduler,
          .steps = steps,
          .shell = shell,
          .screens = mainScreens,
          .slides = slides,
          .workspaces = workspaces,
          .hotKeys = hotKeys,
          .intake = intake,
          .notesOnTheirWay =
              [this] { return engineNotes.untakenCount() + workerNotes.waitingCount() + intake.unsentCount(); },
      }),
      following({
          .store = store,
          .prefs = prefs,
          .scheduler = scheduler,
          .monitor = monitor,
          .live = livePads,
          .shell = shell,
          .screens = mainScreens,
          .steps = steps,
          .recipes = padRecipes,
          .missionControl = missionControl,
          .slides = slides,
      }),
      followers({
          .store = store,
          .prefs = prefs,
          .notes = notes,
          .scheduler = scheduler,
          .notesList = notificationsWindow,
          .views = shell,
          .shell = shell,
          .live = livePads,
          .settings = settings,
          .workerNotes = workerNotes,
      }),
      observers(following, connection),
      shortcutWindow(store, prefs, hotKeys, std::make_unique<ShortcutWindow>()),
      infoText(std::make_unique<InfoTextWindow>(resources::directory())),
      userAgentWindow(
          std::make_unique<UserAgentWindow>(), [this] { return prefs.globalPrefs().mainFrame; },
          [this](const std::string& workspaceID, const std::string& agent) { store.setUserAgent(workspaceID, agent); }),
      menus(
          {
              .prefs = prefs,
              .documents = documents,
              .slides = slides,
              .shell = shell,
              .pads = livePads,
              .websiteData = traces,
              .updates = updates,
              .shortcutWindow = shortcutWindow,
              .infoText = infoText,
              .about = about,
              .loginItemWarning = saveWarning,
              .alerts = alerts,
              .scheduler = scheduler,
              .relauncher = relauncher,
              .launchAtLogin = launchAtLogin,
              .quit = quit,
          },
          monitor),
      padMenus(*padMenu, monitor, sidebar,
               [this](std::function<void()> closed) {
                   // The side strip's menu and the settings panel never stand together.
                   if (configMenu.menuShown()) configMenu.hide(true);
                   // Both menus come from the same popUp; the status item's callback passes true
                   // where this one passes false and a placement. This callback also reaches
                   // configMenu, the last member to be made, so it must not run during
                   // construction. The same holds for the status item's callback, which the shell
                   // is given before menus exists.
                   return menus.popUp(false, std::move(closed), MenuPlacement::besideSideStrip());
               }),
      favouritePanel(indexPage, prefs, favourites),
      indexPageRequests({
          .workspaces = workspaces,
          .favourites = favourites,
          .monitor = monitor,
          .store = store,
          .indexPage = indexPage,
          .livePads = livePads,
          .favouritePanel = favouritePanel,
          .menus = menus,
          .imageDir = resources::path("images"),
          .quit = std::move(quit),
      }),
      webRecords(store, prefs, indexPage, recipes),
      prompt(settings, promptPlace(store, prefs),
             [this] { return std::make_unique<PopupConfirmWindow>(icons, workspaceTooltip(recipes, store)); }),
      permissionHost(prefs),
      pagePermissions(webRecords, permissionHost, slides, prompt, monitor, scheduler),
      promptHost(slides, store, icons),
      downloads(promptHost, monitor, savePanel),
      downloadFailures(notifier),
      engineDownloads(downloads, downloadFailures, padViews),
      clientIdentities(paths::join(paths::appConfigDir(), "certificates")),
      padStore(store, prefs, documents, recipeSource(recipes)),
      offloadedViews(padStore, workspaces),
      pagesAfterRestart(crashesInARow),
      contents(
          {
              .records = webRecords,
              .host = workspaces,
              .pages = indexPageRequests,
              .opener = opener,
              .downloads = engineDownloads,
              .views = padViews,
              .prompts = promptHost,
              .dialogs = pageDialogs,
              .identities = clientIdentities,
              .indexPageURL = indexPageURLIn(resources::directory()).value_or(""),
              .notifications = intake,
              .notificationPermissions = notificationPermissions,
              .permissions = pagePermissions,
              .geolocation = engineGeolocation,
              .workerNotes = workerNotes,
              .restart = pagesAfterRestart,
          },
          &offloadedViews),
      padFactory(
          {
              .store = padStore,
              .screens = screenSource,
              .mainScreen = mainPadScreen,
              .contents = contents,
              .workspaces = workspaces,
              .slides = slides,
              .keys = hotKeys,
              .shell = shell,
              .menus = padMenus,
              .app = activation,
              .opener = opener,
          },
          livePads),
      delegate(workspaces, slides, prefs, documents, shell),
      configMenu(std::make_unique<ConfigMenuWindow>(ConfigMenuView::Parts{
          .store = store,
          .seams =
              {
                  .slides = slides,
                  .mainPads = mainPads,
                  .workspaces = workspaces,
                  .shortcutWindow = shortcutWindow,
                  .userAgentWindow = userAgentWindow,
                  .pause = monitor,
              },
          .icons = icons,
          .tooltip = workspaceTooltip(recipes, store),
      })) {
    // Has to wait for the constructor's body, where each member exists: the calls inside hand out
    // references to parts as late as configMenu. Nothing should slide or open a pad before it has
    // run.
    closeLoops();
    // Every write of ours runs to its end on this thread, so any temporary file there now was left by a kill.
    defaults.removeStaleTemporaries();
}

// Each pair of parts that call each other: the earlier one is handed the later one here, before either runs.
void Program::closeLoops() {
    // slides takes monitor as a constructor argument, so monitor is made first and can only learn
    // of slides afterwards. The calls below settle the same kind of circle for the sidebar, the
    // slides, the workspaces and the start-up steps.
    monitor.actOn(slides); // a click outside slides the pads out, and a slide arms the watch
    // The sidebar's buttons open these, and each of them draws the sidebar again through the shell.
    sidebar.setActions({
        .slides = slides,
        .mainPads = mainPads,
        .padWindows = livePads,
        .settingsPanel = configMenu,
        .mainMenu = menus,
    });
    // A slide shows the sidebar and the trackers through the shell, whose trackers slide the pads; it makes a
    // queued workspace first, and the workspaces slide the pads they open.
    slides.setPeers({.shell = shell, .workspaces = workspaces});
    // padFactory is built with workspaces, and so is the content factory it uses, which is why
    // workspaces cannot take it in its own constructor.
    workspaces.setPadFactory(padFactory); // the pads it makes report back to the workspaces
    // This circle has three parts: following is built with steps, observers with following, and
    // steps gets observers here.
    steps.setObservers(observers);        // they call the desktop following, which reads the theme through the steps
}

// Members are destroyed in the reverse of their declaration, so configMenu, padFactory, contents
// and webRecords would all be gone before workspaces. A destructor's body runs before any member
// is destroyed, which makes it the place to drop the pads. A new member that a pad's view calls
// while closing is therefore still there, wherever it is declared.
Program::~Program() {
    // A pad's web view calls into the records, permissions and factories declared after the workspaces as it
    // goes: drop the pads while those still live.
    workspaces.releasePads();
}

} // namespace tav
