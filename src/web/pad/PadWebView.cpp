/*
 * Assembles one web pad and drives it: an engine view goes into an overlay with the find bar and
 * the stopped notice, and a handler is made for each page feature. Both constructors run init(),
 * which calls setUpRegistered() only for a pad with a record, so several handlers stay null in
 * other views. Commands from the pad go to the engine view or a handler, while page events come
 * back through callbacks holding `this` and reach the host. Closing has two stages, marked by
 * closed_ and then by the engine view's live flag, which teardown() clears before it disconnects
 * the handlers.
 */
#include "web/pad/PadWebView.hpp"

#include "pads/PadKeyEvents.hpp"
#include "platform/Log.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "web/dialogs/PageDialogHandler.hpp"
#include "web/dialogs/PageFilePanel.hpp"
#include "web/downloads/EngineDownloads.hpp"
#include "web/engine/EngineValues.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/find/PadFindBar.hpp"
#include "web/fullscreen/PageFullscreen.hpp"
#include "web/icons/PageIcons.hpp"
#include "web/index/IndexPadDragWatch.hpp"
#include "web/loading/PageLoadState.hpp"
#include "web/loading/PageStoppedNotice.hpp"
#include "web/menu/PageMenu.hpp"
#include "web/notifications/PageNotifications.hpp"
#include "web/pad/PadEngineView.hpp"
#include "web/pad/PageKeyAction.hpp"
#include "web/pad/ViewChain.hpp"
#include "web/permissions/PagePermissionRequests.hpp"
#include "web/policy/PageNavigation.hpp"
#include "web/policy/PageNewWindows.hpp"
#include "web/print/PagePrinting.hpp"
#include "web/zoom/PageZoom.hpp"

#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <atomic>

namespace tav {

namespace {

// The increment comes before the return, so the first view gets 1, the second 2, and 0 is never a
// starting value handed out. The atomic keeps two callers from getting the same number.
std::int64_t nextViewHash() {
    static std::atomic<std::int64_t> last{0};
    return ++last;
}

} // namespace

// The engine's callbacks the view keeps, each forwarding to the view that connected it.
struct PadWebViewSignals {
    static void uriChanged(GObject*, GParamSpec*, PadWebView* self) { self->addressChanged(); }
    static void titleChanged(GObject*, GParamSpec*, PadWebView* self) {
        // The watch may be replaced while it runs.
        if (auto watch = self->titleWatch_; watch && !self->closed_) watch();
    }
    static void close(WebKitWebView*, PadWebView* self) { self->pageAskedToClose(); }
    // The holder takes no keyboard itself: the page does, for whoever focuses the content.
    static void holderFocused(GtkWidget*, GtkWidget* page) { gtk_widget_grab_focus(page); }
    // Before the engine's handler, so every key counts, also those the page keeps.
    static gboolean keyPressed(WebKitWebView*, GdkEventKey*, PadWebView* self) {
        // FALSE lets the emission go on to the engine; TRUE here would keep every key from the
        // page.
        self->env_.host.keyTyped(self->padID_);
        return FALSE;
    }
    // After the engine's own handler, which keeps each key it hands the page: only the keys the page left
    // unhandled come back this far.
    static gboolean keyLeftUnhandled(WebKitWebView*, GdkEventKey* event, PadWebView* self) {
        // TRUE ends the emission once an editing command ran, so the key does not travel on to the
        // widgets around the view.
        return self->editingKey(*event);
    }
};

PadWebView::PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID)
    : env_(environment),
      padID_(std::move(padID)),
      domainID_(std::move(domainID)),
      hash_(nextViewHash()) {
    init(nullptr);
}

// The opener must still have its engine view and its new-window handler, because init() reads
// both.
PadWebView::PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID, PadWebView& opener)
    : env_(environment),
      padID_(std::move(padID)),
      domainID_(std::move(domainID)),
      hash_(nextViewHash()) {
    init(&opener);
}

// The order matters: the engine view comes first because every handler is built on it, then the
// overlay that printing and full screen are given, then the handlers each view has, and last those
// that need a record.
void PadWebView::init(PadWebView* opener) {
    isChild_ = opener != nullptr;
    // The recipe is looked up by domain and the record by pad id, so either can be missing without
    // the other.
    PadRecipePtr recipe = env_.records.recipeForDomain(domainID_);
    const std::optional<WebPadInfo> info = env_.records.padInfo(padID_);
    // The domain alone is not enough: a pad with the index page's domain that is not the main pad
    // gives false.
    isIndexPad_ = info && domainID_ == kIndexPageRecipeID && info->isMainPad;
    // A child takes a share in its opener's chain, which therefore lives on for the child when the
    // opener goes first. Without an opener a new chain is made from the record and recipe, if
    // there are any.
    if (opener)
        engine_ = std::make_unique<PadEngineView>(opener->engine_->chain(), opener->engine_.get());
    else
        engine_ = std::make_unique<PadEngineView>(
            ViewChain::make(env_, padID_, info, recipe ? recipe->id : std::nullopt), nullptr);
    // The view enters its chain here and leaves it in teardown(), so the two calls stay paired.
    engine_->joinChain(info ? this : nullptr, hash_, isIndexPad_);
    WebKitWebView* view = engine_->view();
    // This registry entry refers to this object and is taken out only at the end of the
    // destructor.
    env_.views.add(view, *this);
    env_.downloads.attach(engine_->context());

    findBar_ = std::make_unique<PadFindBar>(view);
    stoppedNotice_ = std::make_unique<PageStoppedNotice>();
    // A new widget starts with a floating reference. Sinking it makes a real one that overlay_
    // takes over, so the overlay survives being removed from its parent container.
    overlay_ = GRef<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(gtk_overlay_new())));
    gtk_container_add(GTK_CONTAINER(overlay_.get()), GTK_WIDGET(view));
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_.get()), stoppedNotice_->widget());
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_.get()), findBar_->widget());
    // Only the view and the overlay are shown. A show-all would also bring up the stopped notice
    // and the find bar before there is a reason for them.
    gtk_widget_show(GTK_WIDGET(view));
    gtk_widget_show(overlay_.get());
    g_signal_connect(view, "key-press-event", G_CALLBACK(PadWebViewSignals::keyPressed), this);
    g_signal_connect_after(view, "key-press-event", G_CALLBACK(PadWebViewSignals::keyLeftUnhandled), this);
    g_signal_connect(view, "notify::title", G_CALLBACK(PadWebViewSignals::titleChanged), this);
    // Connected with the view as its data, so the disconnect by `this` in teardown() does not
    // reach it; the connection ends with the view or the overlay instead.
    g_signal_connect_object(overlay_.get(), "grab-focus", G_CALLBACK(PadWebViewSignals::holderFocused), view,
                            GConnectFlags(0));

    // Defaults every view needs, with or without a record.
    loading_ = std::make_unique<PageLoadState>(
        view, env_.host, env_.restart, padID_, info.has_value(),
        PageLoadState::Events{[this] { navigation_->handOverToBrowser(); },
                              [this] {
                                  // A committed load puts a new document in the view, so the
                                  // notice about the earlier one goes and the new document is told
                                  // the token. Views without a record have no icons_.
                                  stoppedNotice_->hide();
                                  if (icons_) icons_->committed();
                                  tellMessageToken();
                              },
                              [this] { loadFinished(); }, [this](const std::string& address) { load(address); },
                              [this](const std::string& address, const std::string& reason, int pauseSeconds) {
                                  stoppedNotice_->show(address, reason, pauseSeconds);
                              },
                              [this](const std::string& address, const std::string& errorDomain, int code) {
                                  // dialogs_ is made further down, after loading_. The callback
                                  // looks it up when called, so it must not run before init() has
                                  // got that far.
                                  return dialogs_->loadAgainAfterFailure(address, errorDomain, code);
                              }});
    printing_ = std::make_unique<PagePrinting>(view, overlay_.get(), env_.host);
    notifications_ = std::make_unique<PageNotifications>(view, *engine_, env_, padID_, hash_);
    dialogs_ = std::make_unique<PageDialogHandler>(view, env_, padID_, info.has_value());
    permissions_ =
        std::make_unique<PagePermissionRequests>(view, env_, padID_, hash_, alive_.watch(), info.has_value());
    newWindows_ = std::make_unique<PageNewWindows>(
        view, env_, padID_, info.has_value(),
        [this](const std::string& padID, const std::string& domainID) -> std::unique_ptr<PadContent> {
            // The window's view is built with this one as its opener, which puts it in the same
            // chain and sets isChild_, one of the conditions for letting its page close the pad.
            return std::make_unique<PadWebView>(env_, padID, domainID, *this);
        },
        opener ? opener->newWindows_.get() : nullptr);
    // Must stay last, as the registered part uses newWindows_ and the overlay.
    if (info) setUpRegistered(*info, recipe);
}

// Without a record none of this runs and these handlers stay null, so code shared by both kinds of
// view has to test the pointer or registered_ before using one.
void PadWebView::setUpRegistered(const WebPadInfo& info, const PadRecipePtr& recipe) {
    registered_ = true;

    WebKitWebView* view = engine_->view();
    icons_ = std::make_unique<PageIcons>(view, engine_->context(), env_.host, padID_);
    navigation_ =
        std::make_unique<PageNavigation>(view, env_, padID_, engine_->context(), newWindows_->openInBrowserFlag(),
                                         [this] { icons_->restoreAtNextCommit(); });
    // The "close" signal is heard only in a view with a record. The window.close() that
    // closeContent() runs can raise it too, but closed_ is set by then and pageAskedToClose()
    // returns at once.
    g_signal_connect(view, "close", G_CALLBACK(PadWebViewSignals::close), this);
    // The panel asks for closed_ through a callback, so it gets the state at that moment and not
    // the one at construction.
    filePanel_ = std::make_unique<PageFilePanel>(view, env_.permissions, [this] { return closed_; });
    menu_ = std::make_unique<PageMenu>(view, env_, padID_,
                                       [this](const std::string& link) { newWindows_->openOutside(link); });
    fullscreen_ = std::make_unique<PageFullscreen>(view, overlay_.get(), env_.host, padID_);
    if (isIndexPad_)
        dragWatch_ = std::make_unique<IndexPadDragWatch>(
            GTK_WIDGET(view),
            IndexPadDragWatch::Actions{
                [this](const std::string& script) { engine_->evaluate(script); },
                [this](const std::string& domainID, const std::string& url) { env_.host.openPad(domainID, url); }});

    engine_->applyPadSettings(info, recipe && recipe->allowTransparency, env_.records.enableFullScreen());
    g_signal_connect(view, "notify::uri", G_CALLBACK(PadWebViewSignals::uriChanged), this);
}

// Pending evaluations are cancelled first, so the completion that closeContent() waits for cannot
// call into a half-destroyed object. The overlay's children are let go before the overlay is
// destroyed. The registry entry goes last, while engine_ still exists to name the view it is filed
// under.
PadWebView::~PadWebView() {
    engine_->cancel();
    teardown();
    findBar_.reset();
    stoppedNotice_.reset();
    gtk_widget_destroy(overlay_.get());
    overlay_.reset();
    env_.views.remove(engine_->view());
}

WebKitWebView* PadWebView::engineView() const { return engine_->view(); }
// Not the same as closed_: between the two, closing has begun but the page still runs its own
// close handling. Once this is true the engine view must not be asked anything, hence the test at
// the start of so many methods.
bool PadWebView::tornDown() const { return !engine_->live(); }

Gtk::Widget* PadWebView::widget() {
    // Wrapping needs the C++ bindings' type table, set up once (the application does it too).
    Gtk::Main::init_gtkmm_internals();
    // The wrapper is for the overlay that overlay_ owns and the destructor destroys, so the result
    // must not be used after this object is gone.
    return Glib::wrap(overlay_.get());
}

std::optional<std::string> PadWebView::padURL() const {
    return tornDown() ? std::nullopt : nonEmpty(webkit_web_view_get_uri(engineView()));
}

std::optional<std::string> PadWebView::padTitle() const {
    return tornDown() ? std::nullopt : nonEmpty(webkit_web_view_get_title(engineView()));
}

bool PadWebView::padIsResponsive() const {
    // The engine does not expose its web process's thread count. A dead process reports nothing at all; until its
    // page may come back, or while a new one starts, it counts as answering, so no second one is started.
    return tav::padIsResponsive(!tornDown() && !loading_->dueToComeBack() &&
                                    webkit_web_view_get_is_web_process_responsive(engineView()),
                                std::nullopt);
}

// A view without a record has no full-screen handler and is never in full screen.
bool PadWebView::padInFullscreen() const { return fullscreen_ && fullscreen_->inFullscreen(); }
bool PadWebView::padCanGoBack() const { return !tornDown() && webkit_web_view_can_go_back(engineView()); }
bool PadWebView::padCanGoForward() const { return !tornDown() && webkit_web_view_can_go_forward(engineView()); }

void PadWebView::setUserAgent(const std::string& userAgent) { engine_->setUserAgent(userAgent); }

// Every address goes through loadActionFor() first, so one may be ignored or close the pad instead
// of loading.
void PadWebView::load(const std::string& url) {
    if (tornDown()) return;
    switch (loadActionFor(url)) {
    case LoadAction::nothing:
        return;
    case LoadAction::closePad:
        env_.host.closePad(padID_, true);
        return;
    case LoadAction::loadFile:
    case LoadAction::load:
        // The load state may hold the address back. Otherwise it is told before the engine starts,
        // so that it is prepared when the engine's first load signal arrives.
        if (loading_->holdsLoad(url)) return;
        loading_->willLoad();
        // The engine keeps its own request time-out; there is no per-request one to set.
        webkit_web_view_load_uri(engineView(), url.c_str());
        // Only a file address is written to the pad's info here; address changes in general are
        // reported by addressChanged().
        if (loadActionFor(url) == LoadAction::loadFile) env_.host.updatePadInfo(padID_, url, true);
        return;
    }
}

// When the load state has an address to retry, that one is loaded through load(), with its checks.
// The engine's reload would only repeat what the view shows now.
void PadWebView::reload() {
    if (tornDown()) return;
    if (const auto retry = loading_->addressToRetry()) return load(*retry);
    webkit_web_view_reload(engineView());
}
// An address to retry is loaded just as in reload(); the cache is bypassed only when there is
// none.
void PadWebView::reloadFromOrigin() {
    if (tornDown()) return;
    if (const auto retry = loading_->addressToRetry()) return load(*retry);
    webkit_web_view_reload_bypass_cache(engineView());
}
void PadWebView::goBack() {
    if (tornDown()) return;
    loading_->willLoad();
    webkit_web_view_go_back(engineView());
}
void PadWebView::goForward() {
    if (tornDown()) return;
    loading_->willLoad();
    webkit_web_view_go_forward(engineView());
}

// The back list runs from the newest item to the oldest: after A, B, C and now D it holds C, B, A,
// and the last is A. With no history the list is null and the view stays where it is. Only the
// list's nodes are freed, since the items belong to the engine.
void PadWebView::goToOldestHistoryItem() {
    if (tornDown()) return;
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(engineView());
    const GBox<GList, g_list_free> back(webkit_back_forward_list_get_back_list(list));
    GList* oldest = g_list_last(back.get());
    if (oldest) webkit_web_view_go_to_back_forward_list_item(engineView(), WEBKIT_BACK_FORWARD_LIST_ITEM(oldest->data));
}

void PadWebView::setMuted(bool muted) {
    if (!tornDown()) webkit_web_view_set_is_muted(engineView(), muted);
}
void PadWebView::setZoom(double zoom) {
    if (!tornDown()) webkit_web_view_set_zoom_level(engineView(), zoom);
}

// The record is read anew at each call, so the page gets the current workspace and domain. Without
// one nothing is injected.
void PadWebView::injectPadIdentity() {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    engine_->evaluate(padIdentityScript(padID_, info->workspaceID, info->domainID, info->isMainPad));
}

void PadWebView::injectIndexPagePrefs(const std::string& extraScript) {
    const auto info = env_.records.padInfo(padID_);
    if (!info || info->domainID != kIndexPageRecipeID) return;
    // The favourites go only to the index page's own file, never to a page it navigated to.
    if (!showsIndexPage(padURL(), env_.indexPageURL)) return;
    engine_->evaluate(indexPagePrefsScript(env_.records.indexPagePrefsJSON(), extraScript));
}

void PadWebView::requestNotificationPermission() { notifications_->requestPermission(); }

void PadWebView::notificationClicked(std::uint64_t id, bool isShim) { notifications_->clicked(id, isShim); }

// Meant to be entered twice. The first call sets closed_ and runs the page's close script, whose
// completion calls again and finds closed_ set, so it tears down. Another call from outside before
// that completion tears down at once, and any later one returns at the top.
void PadWebView::closeContent() {
    if (tornDown()) return;
    if (closed_) return teardown();
    closed_ = true;
    // The page runs its own close handling first; the teardown follows its completion, unless the view went
    // meanwhile (then the destructor has torn down already).
    engine_->evaluate("window.close();", [this] { closeContent(); });
}

// Retiring the view comes first: from then on tornDown() is true, so a second call, or a method
// reached from one of the steps below, returns early. Destroying the engine view comes last,
// because the steps before it still work on that view.
void PadWebView::teardown() {
    if (tornDown()) return;
    engine_->retire();
    loading_->stop();
    engine_->leaveChain();
    dragWatch_.reset();
    // The view goes back into its pad before it is destroyed with it.
    if (fullscreen_) fullscreen_->stop();
    permissions_->stop();
    // Removes every handler that was connected to the view with `this` as its data, so no signal
    // reaches this object while the view is being destroyed.
    g_signal_handlers_disconnect_by_data(engineView(), this);
    printing_->disconnect();
    dialogs_->disconnect();
    newWindows_->disconnect();
    if (navigation_) navigation_->disconnect();
    if (icons_) icons_->disconnect();
    if (filePanel_) filePanel_->disconnect();
    if (menu_) menu_->disconnect();
    notifications_->stop();
    findBar_->hide();
    findBar_->detach();
    engine_->destroy();
}

// False hands the key back to the caller as unused. True means that the key stood for a command,
// even if that command then had nothing to do, as goHome() outside a window.
bool PadWebView::performKeyEquivalent(const PadKeyEvent& event) {
    if (tornDown()) return false;
    switch (pageKeyAction(event, findBar_->visible())) {
    case PageKeyAction::none:
        return false;
    case PageKeyAction::print:
        printing_->print();
        break;
    case PageKeyAction::find:
        findBar_->perform(1);
        break;
    case PageKeyAction::closeFind:
        findBar_->perform(11);
        break;
    case PageKeyAction::reload:
        reload();
        break;
    case PageKeyAction::reloadFromOrigin:
        reloadFromOrigin();
        break;
    case PageKeyAction::zoomIn:
        // Zoom keys step through the records and the host by pad id instead of calling setZoom()
        // on this view directly.
        stepPadZoom(env_.records, env_.host, padID_, ZoomStep::in);
        break;
    case PageKeyAction::zoomOut:
        stepPadZoom(env_.records, env_.host, padID_, ZoomStep::out);
        break;
    case PageKeyAction::zoomReset:
        stepPadZoom(env_.records, env_.host, padID_, ZoomStep::reset);
        break;
    case PageKeyAction::goHome:
        goHome();
        break;
    }
    return true;
}

bool PadWebView::editingKey(const GdkEventKey& event) {
    // The undo history is the page's, not the field's: outside something the user edits the key does nothing.
    if (tornDown() || !focusInEditableContent()) return false;
    // The event is turned into the pad's own key form first, so undo and redo use the same key
    // names and modifier flags as the page commands.
    switch (pageEditingKey(padKeyEventFrom(event))) {
    case PageEditingKey::none:
        return false;
    case PageEditingKey::undo:
        webkit_web_view_execute_editing_command(engineView(), WEBKIT_EDITING_COMMAND_UNDO);
        return true;
    case PageEditingKey::redo:
        webkit_web_view_execute_editing_command(engineView(), WEBKIT_EDITING_COMMAND_REDO);
        return true;
    }
    return false;
}

void PadWebView::goHome() {
    // The full-screen window belongs to no pad, and a view outside any window has nowhere to go home in.
    if (tornDown() || (fullscreen_ && fullscreen_->holdsView()) || !windowOf(GTK_WIDGET(engineView()))) return;
    env_.host.goHome(padID_);
}

// The flag is kept by the chain, not by this view, so all views of one chain give the same answer.
bool PadWebView::focusInEditableContent() const { return !tornDown() && engine_->chain()->editableFocus(); }

// Runs at each commit and again when the load finished. The script runs in the message world, out
// of sight of the page's own scripts, and gets the token as an argument, so the text needs no
// quoting.
void PadWebView::tellMessageToken() {
    if (!registered_ || !engine_->chain()->handlesMessages()) return;
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "token", "s", engine_->messageToken().c_str());
    engine_->call(viewTokenScript(), g_variant_dict_end(&arguments), kMessageWorld, [](JSCValue*) {});
}

// A new document has nothing of what was injected into the one before, so all of it is repeated
// after each load. This also runs for views without a record, where the identity and index page
// steps return by themselves.
void PadWebView::loadFinished() {
    tellMessageToken();
    engine_->chain()->keepEphemeralCookies();
    env_.host.padLoadFinished(padID_);
    injectPadIdentity();
    requestNotificationPermission();
    injectIndexPagePrefs("");
}

// The registered_ test comes first because navigation_ is null without a record. An empty address
// is not reported.
void PadWebView::addressChanged() {
    if (closed_) return;
    // A load another page started here may report its address only after its start; the pad may be gone then.
    if (registered_ && !loading_->loadingStatusPage() && navigation_->handOverToBrowser()) return;
    if (auto address = nonEmpty(webkit_web_view_get_uri(engineView()))) env_.host.padAddressChanged(padID_, *address);
}

void PadWebView::pageAskedToClose() {
    if (closed_) return;
    // A page may close a pad opened for it, never a main pad (that would close the workspace and its data).
    const auto info = env_.records.padInfo(padID_);
    // All three must hold for the page to have its way: the view was opened by another, its record
    // still exists, and it is no main pad.
    if (!isChild_ || !info || info->isMainPad) {
        log::info("page asked to close pad " + padID_ + "; ignored");
        return;
    }
    // Set before the host is told, so a repeated close signal does nothing. A later closeContent()
    // then goes straight to the teardown without running the close script again.
    closed_ = true;
    env_.host.closePad(padID_, true);
}

} // namespace tav
