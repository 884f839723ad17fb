#include "app/TavlorenApp.hpp"

#include "app/AppController.hpp"
#include "app/AppDelegate.hpp"
#include "app/AppMenus.hpp"
#include "app/AppSidebarActions.hpp"
#include "app/DesktopShell.hpp"
#include "app/NotificationImage.hpp"
#include "app/PadsBridge.hpp"
#include "app/RecipeStorePadRecipes.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/LibnotifyNotifier.hpp"
#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/ProcessSpawner.hpp"
#include "platform/Relauncher.hpp"
#include "platform/Resources.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11GlobalPointerMonitor.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "recipes/IconFetcher.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/RecipeStore.hpp"
#include "recipes/RecipeStoreLookup.hpp"
#include "state/Consts.hpp"
#include "state/DataStore.hpp"
#include "state/UserAgentVersionFetcher.hpp"
#include "ui/NotificationStore.hpp"
#include "ui/SidebarController.hpp"
#include "web/CookieHelper.hpp"
#include "web/PadWebViewDataStores.hpp"
#include "web/WebCacheCleaner.hpp"

#include <gdk/gdk.h>
#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scale.h>

#include <csignal>
#include <memory>

namespace tav {

namespace {

// Steps whose owners come later do the least; these are the ones that already have an owner.
class DesktopStartupSteps final : public StartupSteps {
  public:
    DesktopStartupSteps(RecipeStore& recipes, const DataStore& store) : recipes_(recipes), store_(store) {}
    void loadRecipes() override {
        recipes_.loadRecipes();
        recipes_.downloadRecipes(false);
    }
    // The workspace stores are kept by the names the stored pads use.
    void pruneUnusedDataStores() override {
        std::vector<std::string> kept;
        for (const auto& [id, info] : store_.padInfos()) {
            kept.push_back(info.workspaceID);
            kept.push_back(info.domainID);
        }
        PadWebViewDataStores::shared().pruneUnused(kept);
    }
    void refreshDarkTheme() override { ThemeHelper::shared().refreshDarkTheme(); }

    // The item tagged 4 gets a submenu with an opacity slider from 0.3 to 1.0; each sub pad binds it to
    // itself while it shows the menu.
    void buildOpacityMenu() override {
        if (!padMenu) return;
        for (auto* child : padMenu->get_children()) {
            auto* item = dynamic_cast<Gtk::MenuItem*>(child);
            if (!item || GPOINTER_TO_INT(item->get_data("tag")) != 4) continue;
            auto* submenu = Gtk::manage(new Gtk::Menu());
            auto* slider = Gtk::manage(new Gtk::MenuItem());
            auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
            box->pack_start(*Gtk::manage(new Gtk::Label(localized("Opacity"))), false, false);
            auto* scale = Gtk::manage(new Gtk::Scale(Gtk::ORIENTATION_HORIZONTAL));
            scale->set_range(0.3, 1.0);
            scale->set_value(1.0);
            scale->set_size_request(160, -1);
            box->pack_start(*scale, false, false);
            slider->add(*box);
            submenu->append(*slider);
            submenu->show_all();
            item->set_submenu(*submenu);
            return;
        }
    }
    Gtk::Menu* padMenu = nullptr;

  private:
    RecipeStore& recipes_;
    const DataStore& store_;
};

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
IconStore::Sources iconSources(const DataStore& store, RecipeStore& recipes) {
    auto sources = IconStore::storeSources(store, recipes);
    sources.totalUnreadCount = [] { return std::int64_t(NotificationStore::shared().totalUnreadCount()); };
    return sources;
}

struct Program {
    // The recipes come first: the stored state reads them from its load on.
    explicit Program(std::function<void()> quit)
        : recipes(FileUserDefaults::standard(),
                  RecipeStore::Options{builtinRecipes(), resources::path("recipes.json"), paths::userDataDir()}),
          recipeLookup(recipes), scheduler(MainLoopScheduler::shared()),
          versions(FileUserDefaults::standard().stringOrEmpty(defaults_keys::kServiceBaseURL),
                   Consts::applyUserAgentVersions),
          store(FileUserDefaults::standard(), recipeLookup, scheduler, versions),
          icons(resources::path("images"), iconSources(store, recipes), &iconFetcher),
          sidebar({store, NotificationStore::shared(), icons,
                   [this](const std::string& workspaceID) {
                       const auto recipe = recipes.recipeForDomain(store.domainID(workspaceID), "");
                       if (!recipe) return std::string();
                       const auto pad = store.mainPad(workspaceID);
                       return recipe->funcGenTooltip()(workspaceID, pad ? std::optional(pad->padTitle) : std::nullopt);
                   }}),
          relauncher(spawner), shell(store, scheduler, sidebar, icons),
          bridge(store, recipes, shell, sidebar, indexPageURLIn(resources::directory()).value_or("")),
          padRecipes(recipes, store), steps(recipes, store), pointer(connection), monitor(pointer, scheduler),
          controller({store, scheduler, bridge, padRecipes, shell, NotificationStore::shared(), monitor,
                      bridge.screens(), steps}),
          delegate(controller, store, shell),
          menus(controller, shell, store, scheduler, relauncher,
                {[] { CookieHelper::clearAllCookies(); }, [] { PadWebViewDataStores::shared().removeAll(); },
                 [] { WebCacheCleaner::clean(); }, std::move(quit)}),
          sidebarActions(
              controller, store, [this](const std::string& padID) { return bridge.padWindow(padID); },
              [this](Gtk::Widget&, std::function<void()> closed) { return menus.popUp(false, std::move(closed)); }) {
        bridge.setController(controller);
        shell.connect(controller, bridge.screens(), monitor);
        shell.setStatusMenu([this](std::function<void()> closed) { return menus.popUp(true, std::move(closed)); });
        bridge.setPadMainMenu([this](std::function<void()> closed) { return menus.popUp(false, std::move(closed)); });
        sidebar.setActions(&sidebarActions);
        controller.setNotifier(
            &notifier, [this](const std::string& workspaceID) { return notificationImage(icons, workspaceID); });
    }

    RecipeStore recipes;
    RecipeStoreLookup recipeLookup;
    Scheduler& scheduler;
    UserAgentVersionFetcher versions;
    DataStore store;
    SoupIconFetcher iconFetcher{SoupIconFetcher::Limits{}};
    IconStore icons;
    SidebarController sidebar;
    AfterExitSpawner spawner;
    Relauncher relauncher;
    DesktopShell shell;
    PadsBridge bridge;
    RecipeStorePadRecipes padRecipes;
    DesktopStartupSteps steps;
    X11EventConnection connection;
    X11GlobalPointerMonitor pointer;
    ClickOutsideMonitor monitor;
    LibnotifyNotifier notifier; // outlives the controller, which takes its clicks
    AppController controller;
    AppDelegate delegate;
    AppMenus menus;
    AppSidebarActions sidebarActions;
    std::unique_ptr<Gtk::Menu> padMenu;
};

} // namespace

int runTavloren(int argc, char* argv[]) {
    gdk_set_allowed_backends("x11");
    g_set_prgname("tavloren");

    auto app = Gtk::Application::create(TAV_APP_ID, Gio::APPLICATION_HANDLES_OPEN);
    std::unique_ptr<Program> program;
    bool launched = false;

    app->signal_startup().connect([&] {
        // Lives in the tray: no window keeps the process alive, so hold it until quit.
        app->hold();
        log::info("Tavloren " TAV_VERSION " started");
        program = std::make_unique<Program>([&app] { app->quit(); });
        program->padMenu = makePadMenu();
        program->steps.padMenu = program->padMenu.get();
        program->controller.start();
    });
    // The first activation of a plain launch is the launch itself; later ones are a second launch.
    app->signal_activate().connect([&] {
        if (!launched) {
            launched = true;
            return;
        }
        Glib::signal_idle().connect_once([&] {
            if (program) program->delegate.handleReopen();
        });
    });
    app->signal_open().connect([&](const Gio::Application::type_vec_files& files, const Glib::ustring&) {
        launched = true;
        std::vector<std::string> uris;
        for (const auto& file : files)
            uris.push_back(file->get_uri());
        Glib::signal_idle().connect_once([&program, uris] {
            if (program) program->delegate.openSchemeURL(uris);
        });
    });

    // SIGTERM and SIGINT take the ordinary quit path, so the pads are saved.
    auto onSignal = +[](gpointer data) -> gboolean {
        static_cast<Gtk::Application*>(data)->quit();
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, onSignal, app.get());
    g_unix_signal_add(SIGINT, onSignal, app.get());

    app->signal_shutdown().connect([&] {
        if (program) program->controller.terminate();
        // The sidebar's widgets go while GTK still runs.
        if (program) program->sidebar.shutdown();
        log::info("Tavloren quits");
    });
    const int status = app->run(argc, argv);
    program.reset();
    return status;
}

} // namespace tav
