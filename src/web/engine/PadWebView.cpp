/*
 * Builds one pad's engine view with the parts that serve it, and carries commands, page events and
 * shutdown between them, the pad records and the host. Both constructors run init, which settles
 * context, content manager and settings before the view is made, and goes on to setUpRegistered
 * only when the pad has a record. A child made by openNewWindow shares its opener's context,
 * content manager and editable focus. Closing takes two steps: closeContent lets the page react,
 * then teardown stops the parts. From then on tornDown_ turns commands away, while the destructor
 * frees what is left.
 */
#include "web/engine/PadWebView.hpp"

#include "platform/Log.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "web/dialogs/PageDialogHandler.hpp"
#include "web/dialogs/PageFilePanel.hpp"
#include "web/downloads/EngineDownloads.hpp"
#include "web/engine/EngineValues.hpp"
#include "web/engine/PadWebProcessMap.hpp"
#include "web/engine/PageKeyAction.hpp"
#include "web/engine/PageMessageBridge.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/UserAgentText.hpp"
#include "web/engine/WebContexts.hpp"
#include "web/engine/WebViewSettings.hpp"
#include "web/find/PadFindBar.hpp"
#include "web/fullscreen/PageFullscreen.hpp"
#include "web/icons/PageIcons.hpp"
#include "web/index/IndexPadDragWatch.hpp"
#include "web/loading/PageLoadState.hpp"
#include "web/menu/PageMenu.hpp"
#include "web/notifications/PageNotifications.hpp"
#include "web/permissions/PagePermissionRequests.hpp"
#include "web/policy/NavigationPolicy.hpp"
#include "web/policy/PageNavigation.hpp"
#include "web/policy/PageNewWindows.hpp"
#include "web/print/PagePrinting.hpp"
#include "web/stores/PadWebViewDataStores.hpp"
#include "web/stores/PadWebsiteDataStoreLegacy.hpp"

#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <atomic>

namespace tav {

namespace {

std::int64_t nextViewHash() {
    // Incremented before it is returned, so the first view gets 1 and each later one a number not
    // used before in this process; the atomic keeps that true across threads.
    static std::atomic<std::int64_t> last{0};
    return ++last;
}

} // namespace

// The engine's callbacks the view keeps, each forwarding to the view that connected it.
struct PadWebViewSignals {
    static void uriChanged(GObject*, GParamSpec*, PadWebView* self) { self->addressChanged(); }
    static void close(WebKitWebView*, PadWebView* self) { self->pageAskedToClose(); }
};

PadWebView::PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID)
    : env_(environment), padID_(std::move(padID)), domainID_(std::move(domainID)), hash_(nextViewHash()) {
    init(nullptr);
}

// The opener must be fully built and not yet destroyed: init reads its context, content manager,
// focus, engine view and notifications.
PadWebView::PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID, PadWebView& opener)
    : env_(environment), padID_(std::move(padID)), domainID_(std::move(domainID)), hash_(nextViewHash()) {
    init(&opener);
}

void PadWebView::init(PadWebView* opener) {
    isChild_ = opener != nullptr;
    // One cancellable covers the scripts this view sends; the destructor cancels it, so the
    // pending callback in closeContent learns that its view is gone.
    cancellable_ = GRef<GCancellable>::adopt(g_cancellable_new());
    PadRecipePtr recipe = env_.records.recipeForDomain(domainID_);
    // Without a record the view still loads, prints and shows dialogs, but has no navigation
    // rules, menu, icons or page messages.
    const std::optional<WebPadInfo> info = env_.records.padInfo(padID_);

    // The store is fixed when the engine view is made, so it is chosen first.
    PadRecipePtr cached = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
    const std::optional<WebWorkspacePrefs> prefs = info ? env_.records.workspacePrefs(info->workspaceID) : std::nullopt;
    // All three are needed, the pad's record, the cached recipe of its domain and its workspace's
    // preferences, before page scripts are installed; the store choice is told whether they were
    // found.
    const bool recordsPresent = info && cached && prefs;
    // A child's store comes with its related view; its scripts and handlers come with the opener's manager.
    if (opener) context_ = opener->context_;
    if (opener) editableFocus_ = opener->editableFocus_;
    if (!opener)
        context_ = PadWebViewDataStores::shared().contextFor(
            chooseWebStore(recordsPresent, cached && cached->privateCookie, prefs ? prefs->privateMode : std::nullopt),
            info ? info->workspaceID : "");

    if (opener) {
        ucm_ = opener->ucm_;
    } else {
        ucm_ = GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
        // The scripts go into the manager before the view exists, so they are in place for its
        // first page.
        if (recordsPresent) PageMessageBridge::installPageScripts(ucm_.get(), *info, *cached, padID_);
    }

    settings_ = GRef<WebKitSettings>::adopt(WebViewSettings::make());

    // A related view runs in its opener's web process and takes the context from it, so no context
    // is passed. The settings object is the child's own. Sinking turns the new widget's floating
    // reference into a real one, which adopt takes over without adding another.
    if (opener)
        view_ = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(
            g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener->view_.get(),
                                           "user-content-manager", ucm_.get(), "settings", settings_.get(), nullptr))));
    else
        view_ = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(
            g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                           ucm_.get(), "settings", settings_.get(), nullptr))));

    // Entered before anything can load, so a download started by the first page already finds its
    // pad.
    PadViewRegistry::shared().add(view_.get(), *this);
    // Views often share a context; attach skips one it already knows, so calling it for every view
    // doesn't connect the signal twice.
    env_.downloads.attach(context_.get());

    findBar_ = std::make_unique<PadFindBar>(view_.get());
    overlay_ = GRef<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(gtk_overlay_new())));
    // The engine view is the overlay's main child and sets its size; the find bar floats above it
    // and takes no room from the page.
    gtk_container_add(GTK_CONTAINER(overlay_.get()), GTK_WIDGET(view_.get()));
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_.get()), findBar_->widget());
    gtk_widget_show(GTK_WIDGET(view_.get()));
    gtk_widget_show(overlay_.get());

    // Defaults every view needs, with or without a record.
    loading_ = std::make_unique<PageLoadState>(
        view_.get(), env_.host, padID_, info.has_value(),
        PageLoadState::Events{[this] { navigation_->handOverToBrowser(); },
                              [this] {
                                  // The load state is made for every view, but icons_ comes later,
                                  // in setUpRegistered, and only for pads with a record.
                                  if (icons_) icons_->committed();
                              },
                              [this] { loadFinished(); }, [this](const std::string& address) { load(address); }});
    printing_ = std::make_unique<PagePrinting>(view_.get(), overlay_.get(), env_.host);
    notifications_ = opener ? std::make_unique<PageNotifications>(view_.get(), *opener->notifications_)
                            : std::make_unique<PageNotifications>(view_.get(), env_, padID_, hash_);
    dialogs_ = std::make_unique<PageDialogHandler>(view_.get(), env_, padID_, info.has_value());
    permissions_ = std::make_unique<PagePermissionRequests>(view_.get(), env_, padID_, hash_, alive_, info.has_value());
    // Comes last because the parts made there use the view, the overlay and the callbacks set up
    // above.
    if (info) setUpRegistered(*info, recipe);
}

void PadWebView::setUpRegistered(const WebPadInfo& info, const PadRecipePtr& recipe) {
    // Tells teardown that this view was added to the process map; a view that was not must not
    // take part in the last-one-out cleanup.
    registered_ = true;
    // Both conditions count: a sub pad with the index recipe gets no drag watch.
    isIndexPad_ = domainID_ == kIndexPageRecipeID && info.isMainPad;
    // The content manager is the key, so a child joins its opener's group. With an opener and one
    // child, the first to close leaves one view behind and the scripts stay; the second empties
    // the group and clears them.
    PadWebProcessMap::add(ucm_.get(), this);

    WebKitWebView* view = view_.get();
    icons_ = std::make_unique<PageIcons>(view, context_.get(), env_.host, padID_);
    navigation_ = std::make_unique<PageNavigation>(view, env_, padID_, context_.get(), justRequestOpenInExternalBrowser,
                                                   [this] { icons_->restoreAtNextCommit(); });
    g_signal_connect(view, "close", G_CALLBACK(PadWebViewSignals::close), this);
    newWindows_ = std::make_unique<PageNewWindows>(
        view, env_, padID_, justRequestOpenInExternalBrowser,
        [this](const std::optional<std::string>& address, bool byUserClick) -> WebKitWebView* {
            // Null when the rules refuse the window or the host made no pad for it; the refusal is
            // passed on as it is.
            PadWebView* child = openNewWindow(address, byUserClick);
            return child ? child->engineView() : nullptr;
        });
    filePanel_ = std::make_unique<PageFilePanel>(view, env_.permissions, [this] { return closed_; });
    menu_ = std::make_unique<PageMenu>(
        view, env_.records, padID_,
        PageMenu::Commands{[this] { openInExternalBrowser(); }, [this](ZoomStep how) { zoom(how); },
                           [this] { openCurrPageInExternalBrowser(); }, [this] { copyCurrentURL(); }});
    fullscreen_ = std::make_unique<PageFullscreen>(view, overlay_.get(), env_.host, padID_);
    if (isIndexPad_)
        dragWatch_ = std::make_unique<IndexPadDragWatch>(
            GTK_WIDGET(view), IndexPadDragWatch::Actions{[this](const std::string& script) { evaluate(script); },
                                                         [this](const std::string& domainID, const std::string& url) {
                                                             env_.host.openPad(domainID, url);
                                                         }});

    // Element full screen only in main pads, and only while the global switch is on.
    webkit_settings_set_enable_fullscreen(settings_.get(), info.isMainPad && env_.records.enableFullScreen());
    webkit_settings_set_enable_developer_extras(settings_.get(), info.domainID != kIndexPageRecipeID);
    if (recipe && recipe->allowTransparency) {
        // Alpha 0 lets whatever lies behind the view show through where the page paints no
        // background.
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);
    }
    // The bridge is attached to the content manager, which a child shares with its opener, so only
    // a view with a manager of its own makes one.
    if (!isChild_)
        messages_ = std::make_unique<PageMessageBridge>(ucm_.get(), env_, padID_, hash_, isIndexPad_,
                                                        recipe ? recipe->id : std::nullopt, editableFocus_,
                                                        [this] { return padURL(); });
    // Connected with this as its data, like "close" above, which is how teardown finds and removes
    // both.
    g_signal_connect(view, "notify::uri", G_CALLBACK(PadWebViewSignals::uriChanged), this);
}

PadWebView::~PadWebView() {
    // Cancelled first: a closing script still under way then ends with the cancelled error, and
    // its callback leaves this object alone.
    g_cancellable_cancel(cancellable_.get());
    // Does nothing when closeContent has already gone through to the end.
    teardown();
    // The find bar goes while the overlay that holds its widget still exists.
    findBar_.reset();
    gtk_widget_destroy(overlay_.get());
    overlay_.reset();
    // view_ still holds its reference here, so no new view can have taken the address that serves
    // as key.
    PadViewRegistry::shared().remove(view_.get());
}

Gtk::Widget* PadWebView::widget() {
    // Wrapping needs the C++ bindings' type table, set up once (the application does it too).
    Gtk::Main::init_gtkmm_internals();
    // The wrapper is tied to the overlay, which the destructor destroys, so it must not be used
    // after this view has gone.
    return Glib::wrap(overlay_.get());
}

// After teardown the engine widget is destroyed, so the answer is none without asking it.
std::optional<std::string> PadWebView::padURL() const {
    return tornDown_ ? std::nullopt : nonEmpty(webkit_web_view_get_uri(view_.get()));
}

std::optional<std::string> PadWebView::padTitle() const {
    return tornDown_ ? std::nullopt : nonEmpty(webkit_web_view_get_title(view_.get()));
}

// The call is qualified because the plain name would find this method instead of the free function
// that makes the judgement.
bool PadWebView::padIsResponsive() const {
    // The engine does not expose its web process's thread count. A dead process reports nothing at all.
    return tav::padIsResponsive(!tornDown_ && !loading_->processEnded() &&
                                    webkit_web_view_get_is_web_process_responsive(view_.get()),
                                std::nullopt);
}

// fullscreen_ exists only for pads with a record; without one the answer is false.
bool PadWebView::padInFullscreen() const { return fullscreen_ && fullscreen_->inFullscreen(); }
bool PadWebView::padCanGoBack() const { return !tornDown_ && webkit_web_view_can_go_back(view_.get()); }
bool PadWebView::padCanGoForward() const { return !tornDown_ && webkit_web_view_can_go_forward(view_.get()); }

// Each view has its own settings object, so a child doesn't follow a change made on its opener.
void PadWebView::setUserAgent(const std::string& userAgent) {
    const std::string text = userAgentText(userAgent);
    // An empty text leaves the engine's own identity.
    webkit_settings_set_user_agent(settings_.get(), text.empty() ? nullptr : text.c_str());
}

void PadWebView::load(const std::string& url) {
    if (tornDown_) return;
    switch (loadActionFor(url)) {
    case LoadAction::nothing:
        return;
    case LoadAction::closePad:
        // The pad may be gone once the host has closed it, so nothing may follow this call but the
        // return.
        env_.host.closePad(padID_, true);
        return;
    case LoadAction::loadFile:
    case LoadAction::load:
        // The load state hears of the load before the engine does, here as in goBack and
        // goForward.
        loading_->willLoad();
        // The engine keeps its own request time-out; there is no per-request one to set.
        webkit_web_view_load_uri(view_.get(), url.c_str());
        // A file's address is given to the host at once; other addresses reach it through
        // addressChanged.
        if (loadActionFor(url) == LoadAction::loadFile) env_.host.updatePadInfo(padID_, url, true);
        return;
    }
}

void PadWebView::reload() {
    if (tornDown_) return;
    // When the load state names an address to retry, that one is loaded anew through load, because
    // reloading would only repeat what the view shows now.
    if (const auto retry = loading_->addressToRetry()) return load(*retry);
    webkit_web_view_reload(view_.get());
}
void PadWebView::reloadFromOrigin() {
    if (tornDown_) return;
    if (const auto retry = loading_->addressToRetry()) return load(*retry);
    webkit_web_view_reload_bypass_cache(view_.get());
}
void PadWebView::goBack() {
    if (tornDown_) return;
    loading_->willLoad();
    webkit_web_view_go_back(view_.get());
}
void PadWebView::goForward() {
    if (tornDown_) return;
    loading_->willLoad();
    webkit_web_view_go_forward(view_.get());
}

void PadWebView::goToOldestHistoryItem() {
    if (tornDown_) return;
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view_.get());
    // Only the list cells are ours to free; the items belong to the engine.
    const GBox<GList, g_list_free> back(webkit_back_forward_list_get_back_list(list));
    // The list runs from the nearest page back to the oldest. With A, B and C visited and C shown
    // it is B, A, so the jump goes to A. Without earlier pages it is null, and g_list_last gives
    // null again.
    GList* oldest = g_list_last(back.get());
    if (oldest) webkit_web_view_go_to_back_forward_list_item(view_.get(), WEBKIT_BACK_FORWARD_LIST_ITEM(oldest->data));
}

void PadWebView::setMuted(bool muted) {
    if (!tornDown_) webkit_web_view_set_is_muted(view_.get(), muted);
}
void PadWebView::setZoom(double zoom) {
    if (!tornDown_) webkit_web_view_set_zoom_level(view_.get(), zoom);
}

void PadWebView::evaluate(const std::string& script) {
    if (tornDown_) return;
    // No callback is given, so a script's result or error goes unnoticed; -1 means the text ends
    // at its null byte.
    webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), -1, nullptr, nullptr, cancellable_.get(), nullptr,
                                        nullptr);
}

void PadWebView::injectPadIdentity() {
    // The record is read afresh each time, so the script carries the pad's present workspace and
    // domain, not those it was made with.
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    evaluate(padIdentityScript(padID_, info->workspaceID, info->domainID, info->isMainPad));
}

void PadWebView::injectIndexPagePrefs(const std::string& extraScript) {
    const auto info = env_.records.padInfo(padID_);
    if (!info || info->domainID != kIndexPageRecipeID) return;
    // The favourites go only to the index page's own file, never to a page it navigated to.
    if (!showsIndexPage(padURL(), env_.indexPageURL)) return;
    evaluate(indexPagePrefsScript(env_.records.indexPagePrefsJSON(), extraScript));
}

void PadWebView::requestNotificationPermission() {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    const auto prefs = env_.records.workspacePrefs(info->workspaceID);
    // A workspace without preferences, or one set to badges only, never has its pages ask for
    // permission from here.
    if (!prefs || prefs->badgeOnly) return;
    evaluate("window.Notification.requestPermission()");
}

void PadWebView::notificationClicked(std::uint64_t id, bool isShim) {
    // Shim notifications live in the page's own script, which knows them by number; the others are
    // kept by notifications_.
    if (isShim) return evaluate("window.__handleNotficationShim(" + std::to_string(id) + ")");
    notifications_->clicked(id);
}

// Goes through twice in a normal close: the first call sets closed_ and runs the page's script,
// then the script's completion calls again, finds closed_ set and tears down. A second call from
// outside in between tears down without waiting.
void PadWebView::closeContent() {
    if (tornDown_) return;
    if (!closed_) {
        // Set before the script runs, because window.close() can raise the "close" signal, which
        // pageAskedToClose then ignores.
        closed_ = true;
        // The page runs its own close handling first; the teardown follows its completion, unless the
        // view went meanwhile (then the destructor has torn down already).
        webkit_web_view_evaluate_javascript(
            view_.get(), "window.close();", -1, nullptr, nullptr, cancellable_.get(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                GError* failure = nullptr;
                // The value itself is not used; it is adopted so that it gets released, and is
                // null on failure.
                const auto value = GRef<JSCValue>::adopt(
                    webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure));
                const GErrorBox error(failure);
                // Only cancellation means that data may point to a destroyed view. Success, which
                // leaves the error null, and any other failure, such as a script error, both go on
                // to close.
                if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
                    static_cast<PadWebView*>(data)->closeContent();
            },
            this);
        return;
    }
    teardown();
}

void PadWebView::teardown() {
    if (tornDown_) return;
    // Set before any part is stopped, so a part that calls back meanwhile finds the commands
    // already switched off and cannot start teardown again.
    tornDown_ = true;
    loading_->stop();
    // True only for the last view on this content manager. Clearing scripts and filters earlier
    // would take them from the opener or children still open.
    if (registered_ && PadWebProcessMap::remove(ucm_.get(), this)) {
        // The record may have been deleted by now; the legacy store is then left alone, but
        // scripts and filters are still removed.
        const auto info = env_.records.padInfo(padID_);
        PadRecipePtr recipe = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
        if (info && recipe && recipe->workspaceCookie) PadWebsiteDataStoreLegacy::shared().remove(info->workspaceID);
        webkit_user_content_manager_remove_all_filters(ucm_.get());
        webkit_user_content_manager_remove_all_scripts(ucm_.get());
    }
    messages_.reset();
    dragWatch_.reset();
    // The view goes back into its pad before it is destroyed with it.
    if (fullscreen_) fullscreen_->stop();
    permissions_->stop();
    // Removes the handlers connected with this as data, "close" and "notify::uri"; the other parts
    // disconnect their own below.
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    printing_->disconnect();
    dialogs_->disconnect();
    // This part and the next four exist only for pads with a record, hence the tests.
    if (navigation_) navigation_->disconnect();
    if (icons_) icons_->disconnect();
    if (newWindows_) newWindows_->disconnect();
    if (filePanel_) filePanel_->disconnect();
    if (menu_) menu_->disconnect();
    notifications_->stop();
    if (findBar_) {
        findBar_->hide();
        findBar_->detach();
    }
    webkit_web_view_stop_loading(view_.get());
    // Destroying takes the widget out of the overlay, but view_ keeps the object itself alive
    // until the destructor has removed it from the registry.
    gtk_widget_destroy(GTK_WIDGET(view_.get()));
}

void PadWebView::performFindPanelAction(int tag) {
    if (!tornDown_) findBar_->perform(tag);
}

// True means the key was used up here; false leaves it to the caller. The find bar's state is
// passed along because it can change what a key means.
bool PadWebView::performKeyEquivalent(const PadKeyEvent& event) {
    if (tornDown_) return false;
    switch (pageKeyAction(event, isFindBarVisible())) {
    case PageKeyAction::none:
        return false;
    case PageKeyAction::print:
        printPage();
        break;
    case PageKeyAction::find:
        // Tag 1 opens the find bar, and 11 below closes it.
        performFindPanelAction(1);
        break;
    case PageKeyAction::closeFind:
        performFindPanelAction(11);
        break;
    case PageKeyAction::reload:
        reload();
        break;
    case PageKeyAction::reloadFromOrigin:
        reloadFromOrigin();
        break;
    case PageKeyAction::zoomIn:
        zoom(ZoomStep::in);
        break;
    case PageKeyAction::zoomOut:
        zoom(ZoomStep::out);
        break;
    case PageKeyAction::zoomReset:
        zoom(ZoomStep::reset);
        break;
    case PageKeyAction::goHome:
        goHome();
        break;
    }
    // Also reached when the action had no effect, as with goHome in the full-screen window: the
    // key still counts as handled.
    return true;
}

void PadWebView::printPage(WebKitPrintOperation* operation) {
    if (!tornDown_) printing_->print(operation);
}

// printing_ is made for every view and only disconnected by teardown, so it needs no test, even
// after closing.
bool PadWebView::isPrintDialogOpen() const { return printing_->dialogOpen(); }

// Works on the pad through its ID, the records and the host; the engine view's own level is set in
// setZoom.
void PadWebView::zoom(ZoomStep how) { stepPadZoom(env_.records, env_.host, padID_, how); }

bool PadWebView::isFindBarVisible() const { return findBar_ && findBar_->visible(); }

void PadWebView::goHome() {
    // The full-screen window belongs to no pad, and a view outside any window has nowhere to go home in.
    if (tornDown_ || (fullscreen_ && fullscreen_->holdsView()) || !windowOf(GTK_WIDGET(view_.get()))) return;
    env_.host.goHome(padID_);
}

void PadWebView::openCurrPageInExternalBrowser() {
    if (!tornDown_) env_.host.openCurrPageInExternalBrowser(padID_);
}

void PadWebView::copyCurrentURL() {
    // After teardown padURL gives nothing, so the clipboard keeps what it had.
    if (const auto address = padURL()) PageMenu::copyAddress(*address);
}

bool PadWebView::linkContextMenuOpen() const { return menu_ && menu_->linkMenuOpen(); }

void PadWebView::openInExternalBrowser() {
    if (tornDown_ || !menu_ || !menu_->link()) return;
    // A copy, so the address stays the same whatever happens to the menu while the new window
    // opens.
    const std::string link = *menu_->link();
    // The engine's own link item cannot be triggered from here, so its new-window request is made as it would
    // make it; the one-shot flag sends it to the browser under every rule that opens something.
    justRequestOpenInExternalBrowser = true;
    PadWebView* child = openNewWindow(link, true);
    // Meant for this link alone, also when no rule took it.
    justRequestOpenInExternalBrowser = false;
    // The engine made no request of its own here, so nothing else would load the link into the new
    // view.
    if (child) child->load(link);
}

PadWebView* PadWebView::openNewWindow(const std::optional<std::string>& requested, bool byUserClick) {
    const auto pad = newWindows_->decide(requested, byUserClick);
    if (!pad) return nullptr;
    // The engine needs the new view before this returns, so the pad is opened and set up right here.
    PadWebView* child = nullptr;
    // child is captured by reference, so the host must call this before openSubPad returns; a
    // later call would write to a variable that no longer exists.
    PadContentMaker makeChild = [this, &child](const std::string& padID, const std::string& domainID) {
        auto view = std::make_unique<PadWebView>(env_, padID, domainID, *this);
        // Taken before ownership moves to the host; the pointer stays good only as long as the
        // host keeps the pad.
        child = view.get();
        return std::unique_ptr<PadContent>(std::move(view));
    };
    env_.host.openSubPad(padID_, pad->recipeID, pad->address, pad->frame, std::move(makeChild));
    // The host opened no pad, or never asked for its content.
    if (!child) return nullptr;
    // Set before the child is returned, and so before the requested address is loaded into it.
    if (pad->action == NewWindowAction::catcherPad) child->justRequestOpenInExternalBrowser = true;
    if (pad->action == NewWindowAction::subPad) child->newWindows_->awaitWindowFeatures(padID_);
    return child;
}

void PadWebView::loadFinished() {
    // An ephemeral context keeps its data in memory only, so what should last has to be saved
    // separately after a load.
    if (webkit_web_context_is_ephemeral(context_.get()))
        PadWebsiteDataStoreLegacy::shared().schedulePersist(context_.get());
    env_.host.padLoadFinished(padID_);
    // Every new page starts with a fresh script world, so these three are repeated after each
    // finished load; each checks for itself whether it applies to this pad.
    injectPadIdentity();
    requestNotificationPermission();
    injectIndexPagePrefs("");
}

// An address handed over to the browser is not reported to the host as the pad's own. navigation_
// exists only for registered pads, which is why registered_ is tested first.
void PadWebView::addressChanged() {
    if (closed_) return;
    // A load another page started here may report its address only after its start; the pad may be gone then.
    if (registered_ && !loading_->loadingStatusPage() && navigation_->handOverToBrowser()) return;
    if (auto address = nonEmpty(webkit_web_view_get_uri(view_.get()))) env_.host.padAddressChanged(padID_, *address);
}

void PadWebView::pageAskedToClose() {
    if (closed_) return;
    // A page may close a pad opened for it, never a main pad (that would close the workspace and its data).
    const auto info = env_.records.padInfo(padID_);
    if (!isChild_ || !info || info->isMainPad) {
        log::info("page asked to close pad " + padID_ + "; ignored");
        return;
    }
    // Set before the host is told, so when the host calls closeContent it tears down directly
    // instead of running window.close() in a page that has just asked for it.
    closed_ = true;
    env_.host.closePad(padID_, true);
}

} // namespace tav
