#include "app/TavlorenApp.hpp"

#include "app/AppController.hpp"
#include "app/AppDelegate.hpp"
#include "app/AppMenus.hpp"
#include "app/AppPadHost.hpp"
#include "app/AppSidebarActions.hpp"
#include "app/AppWebPadHost.hpp"
#include "app/DesktopPadFactory.hpp"
#include "app/DesktopShell.hpp"
#include "app/GdkMainScreens.hpp"
#include "app/IndexPageRequests.hpp"
#include "app/LivePads.hpp"
#include "app/NotificationImage.hpp"
#include "app/RecipeStorePadRecipes.hpp"
#include "app/UnbuiltSteps.hpp"
#include "controls/ThemeHelper.hpp"
#include "pads/DataStorePadStore.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/PlaceholderContentFactory.hpp"
#include "platform/LibnotifyNotifier.hpp"
#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/Relauncher.hpp"
#include "platform/Resources.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11GlobalPointerMonitor.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "recipes/IconStore.hpp"
#include "recipes/RecipeStore.hpp"
#include "recipes/RecipeStoreLookup.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "ui/SidebarController.hpp"
#include "web/CookieHelper.hpp"
#include "web/GioExternalOpener.hpp"
#include "web/PadWebViewDataStores.hpp"
#include "web/StoreWebRecords.hpp"
#include "web/WebCacheCleaner.hpp"
#include "web/WebContentFactory.hpp"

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

// Steps whose owners come later do the least; these are the ones that already have an owner.
class DesktopStartupSteps final : public StartupSteps {
  public:
    explicit DesktopStartupSteps(RecipeStore& recipes) : recipes_(recipes) {}
    void loadRecipes() override {
        recipes_.loadRecipes();
        recipes_.downloadRecipes(false);
    }
    void pruneUnusedDataStores() override { pruneUnusedWebsiteDataOfStoredPads(); }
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

struct Program {
    explicit Program(std::function<void()> quit)
        : store(DataStore::shared()), recipes(RecipeStore::shared()), scheduler(MainLoopScheduler::shared()),
          shell(store, scheduler), mainScreens(screenSource), padRecipes(recipes, store), steps(recipes),
          pointer(connection), monitor(pointer, scheduler),
          controller({store, scheduler, padFactory, padRecipes, shell, notes, monitor, mainScreens, steps}),
          padHost(controller, shell, livePads, screenSource, unbuilt,
                  [this](std::function<void()> closed) { return menus.popUp(false, std::move(closed)); }),
          webPadHost(controller, store, livePads, unbuilt), indexPageRequests(controller, unbuilt),
          contents(WebPadEnvironment{webRecords, webPadHost, indexPageRequests, opener,
                                     indexPageURLIn(resources::directory()).value_or(""), &controller},
                   &placeholders),
          padStore(store, recipeSource(recipes)), padFactory({padStore, padHost, screenSource, contents}, livePads),
          delegate(controller, store, shell),
          menus(controller, shell, store, scheduler, Relauncher::shared(),
                {[] { CookieHelper::clearAllCookies(); }, [] { PadWebViewDataStores::shared().removeAll(); },
                 [] { WebCacheCleaner::clean(); }, std::move(quit)}),
          sidebarActions(
              controller, store, [this](const std::string& padID) { return livePads.window(padID); },
              [this](Gtk::Widget&, std::function<void()> closed) { return menus.popUp(false, std::move(closed)); }) {
        store.setRecipeLookup(RecipeStoreLookup::shared());
        SidebarController::setUpShared(notes);
        shell.connect(controller, mainScreens, monitor);
        shell.setStatusMenu([this](std::function<void()> closed) { return menus.popUp(true, std::move(closed)); });
        SidebarController::shared().setActions(&sidebarActions);
        controller.setNotifier(&notifier, [](const std::string& workspaceID) {
            return notificationImage(IconStore::shared(), workspaceID);
        });
        // The status image's colour follows the unread notes.
        auto iconSources = IconStore::storeSources();
        iconSources.totalUnreadCount = [this] { return std::int64_t(notes.totalUnreadCount()); };
        IconStore::shared().setSources(std::move(iconSources));
    }

    DataStore& store;
    RecipeStore& recipes;
    Scheduler& scheduler;
    NotificationStore notes;
    DesktopShell shell;
    UnbuiltSteps unbuilt;
    LivePads livePads;
    GdkScreenSource screenSource;
    GdkMainScreens mainScreens;
    RecipeStorePadRecipes padRecipes;
    DesktopStartupSteps steps;
    X11EventConnection connection;
    X11GlobalPointerMonitor pointer;
    ClickOutsideMonitor monitor;
    LibnotifyNotifier notifier; // outlives the controller, which takes its clicks
    // Given the pad factory below before it is built; no pad is made before start().
    AppController controller;
    AppPadHost padHost;
    AppWebPadHost webPadHost;
    IndexPageRequests indexPageRequests;
    StoreWebRecords webRecords;
    GioExternalOpener opener;
    PlaceholderContentFactory placeholders;
    WebContentFactory contents;
    DataStorePadStore padStore;
    DesktopPadFactory padFactory;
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
        SidebarController::shutdown();
        log::info("Tavloren quits");
    });
    const int status = app->run(argc, argv);
    program.reset();
    return status;
}

} // namespace tav
