/*
 * Turns pad controllers into the pads the application controller handles, and routes what those
 * pads ask for back to that controller, the shell or the desktop. makePad builds a controller over
 * a GTK surface, wraps it in an adapter that shares its ownership, and records it weakly in a list
 * that load reports and the full-screen check search. One Impl object plays the host, screen, web,
 * page message and notification roles at once, so it has to outlive the pads it serves. Until
 * setController is called, requests meant for the application controller are dropped or answered
 * with nothing.
 */
#include "app/PadsBridge.hpp"

#include "app/AppController.hpp"
#include "app/AppShell.hpp"
#include "app/PanelSide.hpp"
#include "app/UnbuiltSteps.hpp"

#include "pads/DataStorePadStore.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/GtkPadSurface.hpp"
#include "pads/PadControllerMain.hpp"
#include "pads/PlaceholderContentFactory.hpp"
#include "platform/Log.hpp"
#include "recipes/RecipeStore.hpp"
#include "state/DataStore.hpp"
#include "ui/SidebarController.hpp"
#include "web/GioExternalOpener.hpp"
#include "web/PadWebView.hpp"
#include "web/StoreWebRecords.hpp"
#include "web/WebContentFactory.hpp"

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <algorithm>

namespace tav {

namespace {

// What the pads read of a domain's cached recipe.
DataStorePadStore::RecipeSource recipeSource(RecipeStore& recipes) {
    // The returned function keeps a reference to the recipe store and looks the domain up on each
    // call, so the store must outlive it, and a recipe cached later is found without building the
    // function again.
    return [&recipes](const std::string& domainID, const std::string& workspaceID) -> std::optional<PadRecipeView> {
        auto it = recipes.recipeCache.find(domainID);
        // A domain can have an entry that holds no recipe. It counts as no entry, since the
        // dereference below needs a real one.
        if (it == recipes.recipeCache.end() || !it->second) return std::nullopt;
        // The view is filled by position, so this order must match the fields of PadRecipeView. A
        // recipe without an initial URL function gives an empty URL.
        const PadRecipe& r = *it->second;
        return PadRecipeView{
            r.defaultMinWidth,    r.prefUserAgent,      r.funcGetInitialURL ? r.funcGetInitialURL(workspaceID) : "",
            r.minimumMainPadSize, r.maximumMainPadSize, r.minimumSubPadSize};
    };
}

// A sub pad with no title bar or frame handling of its own yet: it shows its content at its stored frame.
class PlainSubPadController final : public PadController {
  public:
    using PadController::PadController;
    bool isMainPad() const override { return false; }
};

// Shares ownership of the controller and so keeps it alive, while the bridge's own list holds it
// only weakly. Once the controller is closed, showing, reloading, muting, closing and sliding do
// nothing, so callers need not check first.
class PadAdapter final : public AppPad {
  public:
    // pad_ is declared before id_ and is therefore set first. id_ has to read from pad_, because
    // the parameter has been moved from by then.
    explicit PadAdapter(std::shared_ptr<PadController> pad) : pad_(std::move(pad)), id_(pad_->padID()) {}
    const std::string& padID() const override { return id_; }
    bool isMainPad() const override { return pad_->isMainPad(); }
    bool shown() const override { return pad_->shown; }
    bool loaded() const override { return pad_->loaded; }
    bool errored() const override { return pad_->errored; }
    bool closed() const override { return pad_->closed; }
    bool windowVisible() const override { return pad_->pad() && pad_->pad()->isOrderedIn(); }
    bool hasAttachedSheet() const override { return false; }
    void show(bool on) override {
        if (!pad_->closed) pad_->show(on);
    }
    void reload() override {
        if (!pad_->closed) pad_->reload();
    }
    void updateMute() override {
        if (!pad_->closed) pad_->updateMute();
    }
    void close() override {
        if (!pad_->closed) pad_->close();
    }
    void slideIn(bool animated) override {
        // The cast picks out main pads; for a sub pad it gives null and the slide is ignored.
        if (auto main = std::dynamic_pointer_cast<PadControllerMain>(pad_); main && !pad_->closed)
            main->slideIn(animated);
    }
    void slide(bool animated) override {
        if (auto main = std::dynamic_pointer_cast<PadControllerMain>(pad_); main && !pad_->closed)
            main->slide(animated);
    }
    void injectIndexPagePrefs(const std::string& script) override {
        if (auto* content = pad_->content()) content->injectIndexPagePrefs(script);
    }
    void notificationClicked(std::uint64_t id, bool isShim) override {
        // Casting a null pointer gives null, so a pad without content and one whose content is not
        // a web view are both passed over.
        if (auto* web = dynamic_cast<PadWebView*>(pad_->content())) web->notificationClicked(id, isShim);
    }
    const std::shared_ptr<PadController>& controller() const { return pad_; }

  private:
    std::shared_ptr<PadController> pad_;
    std::string id_;
};

// The side where a panel reserves space on the primary monitor; "bottom" when none does.
std::optional<std::string> panelSide() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A display may have no monitor marked as primary; the first one then stands in.
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return std::nullopt;
    GdkRectangle whole, work;
    gdk_monitor_get_geometry(monitor, &whole);
    gdk_monitor_get_workarea(monitor, &work);
    // Both rectangles are in desktop coordinates, so the monitor's origin is taken off. A monitor
    // at x 1920, 1920 wide, whose work area starts at 1968 and is 1872 wide, gives left 48 and
    // right 3840 - 3840 = 0. The tav:: is needed, because the function of the same name around
    // this line hides the other one.
    return tav::panelSide({work.x - whole.x, (whole.x + whole.width) - (work.x + work.width), work.y - whole.y,
                           (whole.y + whole.height) - (work.y + work.height)});
}

} // namespace

// contents is handed webRecords, opener and placeholders, so it stays declared after them: it is
// made later and destroyed earlier. It is also handed this object itself, whose address must not
// change; the bridge's unique_ptr sees to that.
struct PadsBridge::Impl final : PadHost, MainScreens, WebPadHost, PageMessageHandler, WebNotificationHost {
    Impl(DataStore& store, RecipeStore& recipes, AppShell& sh, const std::string& indexPageURL)
        : dataStore(store), padStore(store, recipeSource(recipes)), shell(sh),
          contents(WebPadEnvironment{webRecords, *this, *this, opener, indexPageURL, this}, &placeholders) {}

    DataStore& dataStore;
    DataStorePadStore padStore;
    AppShell& shell;
    // Not owned, and null until setController; the methods below test it before each use.
    AppController* app = nullptr;
    GdkScreenSource screenSource;
    StoreWebRecords webRecords;
    GioExternalOpener opener;
    PlaceholderContentFactory placeholders;
    WebContentFactory contents;
    // Weak, so that being listed does not keep a pad alive. Entries can be expired or closed, and
    // readers have to skip both.
    std::vector<std::weak_ptr<PadController>> live;
    std::function<bool(std::function<void()>)> padMainMenu;
    mutable UnbuiltSteps unbuilt;

    static Pad* windowOf(PadController& controller) {
        auto* surface = dynamic_cast<GtkPadSurface*>(controller.pad());
        return surface ? &surface->window() : nullptr;
    }

    // Closed controllers are skipped because an adapter may still hold one, and a newer pad may
    // carry the same id. The shared pointer returned keeps the controller alive while the caller
    // works with it.
    std::shared_ptr<PadController> liveController(const std::string& padID) const {
        for (const auto& weak : live)
            if (auto pad = weak.lock(); pad && pad->padID() == padID && !pad->closed) return pad;
        return nullptr;
    }

    // ---- WebPadHost
    void openSubPad(const std::string&, const std::string&, const std::string& url) override {
        unbuilt.openSubPad(url);
    }
    void updatePadInfo(const std::string&, const std::string&, bool) override {}
    void padLoadFinished(const std::string& padID) override {
        if (auto pad = liveController(padID)) {
            pad->loaded = true;
            pad->errored = false;
        }
    }
    void padLoadFailed(const std::string& padID) override {
        // Only the error flag changes: loaded keeps its value, so a pad that had loaded before can
        // be both loaded and errored until a load finishes.
        if (auto pad = liveController(padID)) pad->errored = true;
    }
    void padAddressChanged(const std::string&, const std::string&) override {}

    // ---- PageMessageHandler
    void openWorkspace(const std::string& domainID, const std::string& url) override {
        if (app) app->openPad(domainID, url, true);
    }
    void addFavorite(const std::string& domainID, const std::string& url) override {
        if (app) app->addFavoriteRecipe(domainID, url);
    }
    void removeFavorite(const std::string& domainID) override {
        if (app) app->removeFavoriteRecipe(domainID);
    }
    void updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                        const std::string& icon) override {
        if (app) app->updateFavoriteRecipe(domainID, title, url, icon);
    }
    void openLocalFile() override { unbuilt.openLocalFile(); }
    void toggleSearchEngineMenu() override { unbuilt.toggleSearchEngineMenu(); }
    void popAddCustomRecipe() override { unbuilt.popAddCustomRecipe(); }
    void popupEditRecipeMenu(const std::string&) override { unbuilt.popupEditRecipeMenu(); }

    // ---- WebNotificationHost
    void receiveWebNotification(const NotificationInfo& note) override {
        if (app) app->receiveWebNotification(note);
    }

    // ---- PadHost
    bool anyPadInFullscreen() const override {
        return std::any_of(live.begin(), live.end(), [](const auto& weak) {
            auto pad = weak.lock();
            return pad && !pad->closed && pad->isFullscreen;
        });
    }
    std::optional<PadScreen> currMainScreen() const override {
        if (!app || !app->currMainScreen()) return std::nullopt;
        // The controller keeps only a screen number. If no present screen has it, for example
        // after a monitor was unplugged, the answer is empty.
        for (const auto& screen : screenSource.screens())
            if (screen.number == *app->currMainScreen()) return screen;
        return std::nullopt;
    }
    void setCurrMainScreen(const PadScreen& screen) override {
        if (app) app->setCurrMainScreen(screen.number);
    }
    void closePad(const std::string& padID, bool) override {
        if (app) app->closePad(padID);
    }
    bool handlePadShortcut(const PadKeyEvent&) override { return unbuilt.handlePadShortcut(); }
    bool setWorkspaceOffloaded(const std::string&) override { return unbuilt.setWorkspaceOffloaded(); }
    void armClickOutsideMonitor() override {
        if (!app) return;
        app->cancelLoseFocusAction();
        app->startFocusMonitor();
    }
    void showTrackers() override { shell.showTrackers(); }
    void raiseTrackers() override { shell.showTrackers(); }
    void rebuildTrackers() override { shell.rebuildTrackers(); }
    void attachSidebar(PadControllerMain& controller) override {
        if (Pad* window = windowOf(controller)) SidebarController::shared().attach(controller.padID(), *window);
    }
    void setSidebarShown(bool shown) override { shell.setSidebarShown(shown); }
    void refreshSidebarIcons() override { shell.refreshSidebarIcons(); }
    void updateStatusItemImage() override { shell.refreshStatusImage(); }
    void showPadMainMenu(bool) override {
        if (!padMainMenu) return;
        auto& sidebar = SidebarController::shared();
        // Set before the menu is asked for: if the closing callback ran during that call, setting
        // the flag afterwards would leave it on with no menu open.
        sidebar.sidebarMenuShown = true;
        padMainMenu([] { SidebarController::shared().sidebarMenuShown = false; });
    }
    bool sidebarMenuShown() const override { return SidebarController::shared().sidebarMenuShown; }
    bool isAppActive() const override { return unbuilt.isAppActive(); }
    void activateApp() override { unbuilt.activateApp(); }
    void deactivateApp() override { unbuilt.deactivateApp(); }
    void hideApp() override { unbuilt.hideApp(); }
    void openInBrowser(const std::string& url) override {
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
        g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
    }

    // ---- MainScreens
    std::vector<std::uint32_t> screenNumbers() const override {
        std::vector<std::uint32_t> out;
        for (const auto& screen : screenSource.screens())
            out.push_back(screen.number);
        return out;
    }
    std::optional<std::uint32_t> screenUnderMouse() const override {
        auto screen = screenSource.screenUnderMouse();
        if (!screen) return std::nullopt;
        return screen->number;
    }
    std::optional<std::string> dockOrientation() const override { return panelSide(); }
};

PadsBridge::PadsBridge(DataStore& store, RecipeStore& recipes, AppShell& shell, const std::string& indexPageURL)
    : impl_(std::make_unique<Impl>(store, recipes, shell, indexPageURL)) {}
PadsBridge::~PadsBridge() = default;

void PadsBridge::setController(AppController& controller) { impl_->app = &controller; }

MainScreens& PadsBridge::screens() { return *impl_; }

// The pointer is not owned. The controller is held only during the lookup, so use the window at
// once and do not keep it past the pad's life.
Pad* PadsBridge::padWindow(const std::string& padID) const {
    auto pad = impl_->liveController(padID);
    return pad ? Impl::windowOf(*pad) : nullptr;
}

void PadsBridge::setPadMainMenu(std::function<bool(std::function<void()>)> show) {
    impl_->padMainMenu = std::move(show);
}

std::shared_ptr<AppPad> PadsBridge::makePad(const std::string& padID, bool isMainPad) {
    PadServices services{impl_->padStore, *impl_, impl_->screenSource, impl_->contents};
    std::shared_ptr<PadController> controller;
    if (isMainPad)
        controller = std::make_shared<PadControllerMain>(services, std::make_unique<GtkPadSurface>());
    else
        controller = std::make_shared<PlainSubPadController>(services, std::make_unique<GtkPadSurface>());
    // The controller joins the list only after its setup, so a lookup by id during setup does not
    // find it.
    controller->setup(padID, nullptr, false);
    // Pruning here keeps the list from growing with each pad made. Closed pads that are still held
    // stay listed until a later call.
    std::erase_if(impl_->live, [](const auto& weak) { return weak.expired(); });
    impl_->live.push_back(controller);
    return std::make_shared<PadAdapter>(controller);
}

} // namespace tav
