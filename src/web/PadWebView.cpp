/*
 * Hosts one WebKitGTK view as the content of a pad and ties it to the rest of the program. init()
 * chooses data store, content manager and signal handlers; PadWebViewSignals forwards engine
 * signals to methods that read the records, ask policy functions for an outcome and carry it out
 * through the host, the external opener or the view. Views made by openNewWindow() share their
 * opener's context, content manager and focus flag. A load runs through loadStarted(),
 * loadCommitted() and loadFinished() or loadFailed(). closeContent() leads to teardown(), after
 * which tornDown_ guards the destroyed view.
 */
#include "web/PadWebView.hpp"

#include "platform/Log.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "recipes/GlobalScript.hpp"
#include "web/ClientIdentities.hpp"
#include "web/EngineContextMenu.hpp"
#include "web/EngineDownloads.hpp"
#include "web/EngineGeolocation.hpp"
#include "web/FullscreenHostWindow.hpp"
#include "web/IndexPadDragWatch.hpp"
#include "web/LoadErrorPage.hpp"
#include "web/NavigationPolicy.hpp"
#include "web/NewWindowPolicy.hpp"
#include "web/PadFindBar.hpp"
#include "web/PadWebProcessMap.hpp"
#include "web/PadWebsiteDataStoreLegacy.hpp"
#include "web/PageDialogContent.hpp"
#include "web/PageDialogPresenter.hpp"
#include "web/PageKeyAction.hpp"
#include "web/PageMessages.hpp"
#include "web/PagePermissions.hpp"
#include "web/PagePrintJob.hpp"
#include "web/PageScripts.hpp"
#include "web/SecurityOrigin.hpp"
#include "web/UserAgentText.hpp"
#include "web/WebContexts.hpp"
#include "web/WebNotifier.hpp"
#include "web/WebProcessRecovery.hpp"
#include "web/WebPromptHost.hpp"
#include "web/WebViewSettings.hpp"

#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <atomic>

namespace tav {

// User data of one script-message connection. The signal callback is handed the message but not
// the handler's plain name, so the binding carries it along with the view. The signal holds a raw
// pointer to it, so a binding must stay at its address until handlerID is disconnected.
struct PadWebView::HandlerBinding {
    PadWebView* view;
    std::string name;
    gulong handlerID = 0;
};

namespace {

// Folds null and the empty string into nullopt, so callers have a single "nothing there" case. The
// text is copied, which lets the result outlive strings that the engine owns or that the caller
// frees right afterwards, as faviconChanged() does.
std::optional<std::string> nonEmpty(const char* text) {
    if (!text || !*text) return std::nullopt;
    return std::string(text);
}

// Key under which init() stores the PadWebView pointer on the engine view and fromEngineView()
// finds it again. The static local registers the string once.
GQuark padWebViewQuark() {
    static const GQuark quark = g_quark_from_static_string("tav-pad-web-view");
    return quark;
}

// The counter is incremented before it is returned, so the first view gets 1, the second 2, and 0
// is not handed out. The value identifies the view to the notifier, the geolocation bridge and the
// message dispatcher.
std::int64_t nextViewHash() {
    static std::atomic<std::int64_t> last{0};
    return ++last;
}

// A missing address counts as not HTTP. With scheme "https" the answer is true, with "file" or
// "about" it is false.
bool isHttpPage(const std::optional<std::string>& url) {
    if (!url) return false;
    const auto scheme = addressScheme(*url);
    return scheme == "http" || scheme == "https";
}

} // namespace

// The engine's callbacks, each forwarding to the view that connected it.
struct PadWebViewSignals {
    // A page's print(): our dialog instead of the engine's, which would run a nested main loop.
    static gboolean print(WebKitWebView*, WebKitPrintOperation* operation, PadWebView* self) {
        self->printPage(operation);
        return TRUE;
    }
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 PadWebView* self) {
        return self->decidePolicy(decision, type);
    }
    // Redirects are not forwarded: WEBKIT_LOAD_REDIRECTED matches no branch, so the load flags
    // stay as loadStarted() set them until the commit.
    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, PadWebView* self) {
        if (event == WEBKIT_LOAD_STARTED)
            self->loadStarted();
        else if (event == WEBKIT_LOAD_COMMITTED)
            self->loadCommitted();
        else if (event == WEBKIT_LOAD_FINISHED)
            self->loadFinished();
    }
    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error, PadWebView* self) {
        // GLib may pass no error or no address. Those become an empty domain, code 0 and empty
        // strings, so loadFailed() needs no null checks of its own.
        const char* domain = error ? g_quark_to_string(error->domain) : nullptr;
        self->loadFailed(event, domain ? domain : "", error ? error->code : 0, uri ? uri : "",
                         error && error->message ? error->message : "");
        // Handled: the engine would otherwise replace the pad's page with its own error page.
        return TRUE;
    }
    static gboolean loadFailedWithTLSErrors(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags flags,
                                            PadWebView*) {
        log::warning("refused certificate of " + log::address(uri ? uri : "") + " (flags " +
                     std::to_string(static_cast<int>(flags)) + ")");
        // Not handled: the load fails like any other and the pad is marked errored.
        return FALSE;
    }
    static void uriChanged(GObject*, GParamSpec*, PadWebView* self) { self->addressChanged(); }
    static void faviconChanged(GObject*, GParamSpec*, PadWebView* self) { self->faviconChanged(); }
    static void close(WebKitWebView*, PadWebView* self) { self->pageAskedToClose(); }
    static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, PadWebView* self) {
        return self->createPadForNewWindow(action);
    }
    static void readyToShow(WebKitWebView*, PadWebView* self) { self->readyToShow(); }
    static gboolean contextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                PadWebView* self) {
        // The link text belongs to the hit test result. nonEmpty() copies it, because the menu
        // command that uses it runs after this signal has returned.
        const char* link =
            webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
        self->extendContextMenu(menu, nonEmpty(link));
        return FALSE;
    }
    static void contextMenuDismissed(WebKitWebView*, PadWebView* self) { self->linkContextMenuOpen = false; }
    // The result is inverted on purpose of the signal's contract: FALSE lets the engine go on into
    // full screen, TRUE stops it. So when enterFullscreen() returns false for a torn-down view,
    // the request ends here.
    static gboolean enterFullscreen(WebKitWebView*, PadWebView* self) { return !self->enterFullscreen(); }
    static gboolean leaveFullscreen(WebKitWebView*, PadWebView* self) {
        self->leaveFullscreen();
        // FALSE lets the engine carry on with leaving full screen after our window has been told.
        return FALSE;
    }
    static gboolean handled(WebKitWebView*, gpointer, PadWebView*) { return TRUE; }
    static gboolean pageDialog(WebKitWebView*, WebKitScriptDialog* dialog, PadWebView* self) {
        self->showScriptDialog(dialog);
        return TRUE;
    }
    static gboolean pageAuthentication(WebKitWebView*, WebKitAuthenticationRequest* request, PadWebView* self) {
        // Always ours: declining runs the engine's own dialog.
        self->handleAuthenticationChallenge(request);
        return TRUE;
    }
    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, PadWebView*) {
        // Answered with nothing: a confirm counts as cancelled, a prompt as dismissed.
        if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM ||
            webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return TRUE;
    }
    static gboolean authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, PadWebView*) {
        // A null credential continues the request without one, so an unrecorded view never shows a
        // login dialog.
        webkit_authentication_request_authenticate(request, nullptr);
        return TRUE;
    }
    static gboolean permission(WebKitWebView*, WebKitPermissionRequest* request, PadWebView*) {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    static gboolean registeredPermission(WebKitWebView*, WebKitPermissionRequest* request, PadWebView* self) {
        // The notification permission is granted to the engine without a question here. Showing a
        // notification still runs through showNotification() and the notifier found there.
        if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
            webkit_permission_request_allow(request);
            return TRUE;
        }
        // Kinds not routed are left to the engine, which refuses them without asking the user.
        return self->routePermission(request);
    }
    static gboolean runFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, PadWebView* self) {
        self->runOpenPanel(request);
        return TRUE;
    }
    static gboolean showNotification(WebKitWebView* view, WebKitNotification* notification, PadWebView* self) {
        if (WebNotifier* notifier = self->notificationTarget()) notifier->engineShow(view, notification);
        // Always handled, or the engine would post its own desktop notification.
        return TRUE;
    }
    static void webProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, PadWebView* self) {
        // Any reason other than a crash or the memory limit is reported as a plain end.
        self->webProcessEnded(reason == WEBKIT_WEB_PROCESS_CRASHED                 ? WebProcessEnd::crashed
                              : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? WebProcessEnd::memoryLimit
                                                                                   : WebProcessEnd::ended);
    }
    // The user's own click or key press: the page may open one new window again.
    static gboolean userInput(GtkWidget*, GdkEvent*, PadWebView* self) {
        // createPadForNewWindow() sets this flag when a gesture has opened a window; a new click
        // or key press clears it. Returning FALSE lets the event travel on to the page.
        self->gestureSpent_ = false;
        return FALSE;
    }
    static void scriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              PadWebView::HandlerBinding* binding) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        // A value without a JSON form gives a null pointer. It is passed on as the text "null",
        // which scriptMessage() can parse like any other body. g_free() accepts null, so no branch
        // is needed.
        gchar* json = value ? jsc_value_to_json(value, 0) : nullptr;
        binding->view->scriptMessage(binding->name, json ? json : "null");
        g_free(json);
    }
};

// Builds a view with no opener: init() chooses its data store from the records and gives it a
// content manager of its own.
PadWebView::PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID)
    : env_(environment), padID_(std::move(padID)), domainID_(std::move(domainID)), hash_(nextViewHash()) {
    init(nullptr);
}

// Builds a child view for a window the opener's page asked for. The opener must be alive and not
// torn down, because init() relates the new engine view to opener.view_ and takes shared state
// from it.
PadWebView::PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID, PadWebView& opener)
    : env_(environment), padID_(std::move(padID)), domainID_(std::move(domainID)), hash_(nextViewHash()) {
    init(&opener);
}

// Sets up everything in dependency order: records, store, content manager, settings, engine view,
// surrounding widgets, signals. The context and content manager are construction properties of the
// engine view, so they must be settled before g_object_new. Without a pad record the method
// returns early, leaving registered_ false and only refusing handlers connected.
void PadWebView::init(PadWebView* opener) {
    isChild_ = opener != nullptr;
    cancellable_ = g_cancellable_new();
    PadRecipePtr recipe = env_.records.recipeForDomain(domainID_);
    const std::optional<WebPadInfo> info = env_.records.padInfo(padID_);

    // The store is fixed when the engine view is made, so it is chosen first.
    PadRecipePtr cached = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
    const std::optional<WebWorkspacePrefs> prefs = info ? env_.records.workspacePrefs(info->workspaceID) : std::nullopt;
    // The pad record, its cached recipe and the workspace preferences must all be there. If one is
    // missing, chooseWebStore() is told so and no user scripts are installed. A pad record alone
    // is still enough for setUpRegistered() further down.
    const bool recordsPresent = info && cached && prefs;
    // A child's store comes with its related view; its scripts and handlers come with the opener's manager.
    if (opener) context_ = opener->context_;
    // The pointer is shared, not the value: a child registers no handlers, so focus messages from
    // its page arrive through the opener's binding and write the opener's flag. Sharing makes both
    // views read the same state.
    if (opener) editableFocus_ = opener->editableFocus_;
    const WebStoreChoice store =
        chooseWebStore(recordsPresent, cached && cached->privateCookie, prefs ? prefs->privateMode : std::nullopt);
    if (!opener && store == WebStoreChoice::defaultStore) context_ = WebContexts::defaultContext();
    if (!opener && store == WebStoreChoice::nonPersistent) context_ = WebContexts::makeEphemeral();
    if (!opener && store == WebStoreChoice::workspace) {
        context_ = PadWebViewDataStores::shared().dataStoreForWorkspace(info->workspaceID);
        // If the workspace has no store to give, the view gets an ephemeral context, so context_
        // is set before it is used below.
        if (!context_) context_ = WebContexts::makeEphemeral();
    }

    if (opener) {
        // The child takes its own reference on the opener's manager. Each view drops one in its
        // destructor, so the manager lives until the last of them is gone.
        ucm_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(opener->ucm_));
    } else {
        ucm_ = webkit_user_content_manager_new();
        if (recordsPresent) installUserScripts(*info, *cached, *prefs);
    }

    settings_ = WebViewSettings::make();

    // WebKit expects the view returned from its create signal to be related to the one that asked,
    // which also places both in the same context. g_object_ref_sink turns the new widget's
    // floating reference into one that this object owns.
    if (opener)
        view_ = WEBKIT_WEB_VIEW(
            g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener->view_, "user-content-manager",
                                           ucm_, "settings", settings_, nullptr)));
    else
        view_ = WEBKIT_WEB_VIEW(
            g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                           ucm_, "settings", settings_, nullptr)));

    // Lets code that holds only the engine view find its way back through fromEngineView(). The
    // destructor clears it.
    g_object_set_qdata(G_OBJECT(view_), padWebViewQuark(), this);
    env_.downloads.attach(context_.get());

    findBar_ = std::make_unique<PadFindBar>(view_);
    // The overlay is the widget the pad receives. It holds the page with the find bar drawn on
    // top. Both the overlay and the view are referenced separately here, so view_ stays a valid
    // object after teardown() has destroyed the widget.
    overlay_ = GTK_WIDGET(g_object_ref_sink(gtk_overlay_new()));
    gtk_container_add(GTK_CONTAINER(overlay_), GTK_WIDGET(view_));
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), findBar_->widget());
    gtk_widget_show(GTK_WIDGET(view_));
    gtk_widget_show(overlay_);

    // Defaults every view needs, with or without a record.
    g_signal_connect(view_, "load-failed", G_CALLBACK(PadWebViewSignals::loadFailed), this);
    g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(PadWebViewSignals::loadFailedWithTLSErrors),
                     this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(PadWebViewSignals::loadChanged), this);
    g_signal_connect(view_, "print", G_CALLBACK(PadWebViewSignals::print), this);
    g_signal_connect(view_, "show-notification", G_CALLBACK(PadWebViewSignals::showNotification), this);
    // A child makes no notifier. notificationTarget() looks for one among the views that share its
    // content manager.
    if (!isChild_ && env_.notifications)
        notifier_ = std::make_unique<WebNotifier>(env_.records, *env_.notifications, padID_, hash_);

    // With no record there is nobody to ask on behalf of, so dialogs are answered negatively,
    // logins continue without a credential and permissions are denied. registered_ remains false,
    // which also keeps later load events from reaching the host.
    if (!info) {
        g_signal_connect(view_, "script-dialog", G_CALLBACK(PadWebViewSignals::scriptDialog), this);
        g_signal_connect(view_, "authenticate", G_CALLBACK(PadWebViewSignals::authenticate), this);
        g_signal_connect(view_, "permission-request", G_CALLBACK(PadWebViewSignals::permission), this);
        return;
    }
    setUpRegistered(*info, recipe);
}

// Rebuilds the manager's scripts from nothing, so a repeated call would not install them twice.
// All of them run at document start and in the top frame only, before the page's own scripts: the
// notification scripts, then the recipe's script if it has one, then the bootstrap script that
// carries the pad's identity.
void PadWebView::installUserScripts(const WebPadInfo& info, const PadRecipe& recipe, const WebWorkspacePrefs&) {
    webkit_user_content_manager_remove_all_filters(ucm_);
    webkit_user_content_manager_remove_all_scripts(ucm_);
    auto add = [this](const std::string& source) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(ucm_, script);
        webkit_user_script_unref(script);
    };
    add(notificationShimScript());
    add(notificationPermissionScript());
    add(serviceWorkerNotificationScript());
    if (!recipe.recipeScript.empty()) add(recipe.recipeScript);
    add(GlobalScript::makeBootstrapScript(TAV_APP_ID, info.isMainPad, padID_,
                                          workspaceIDWithout(info.workspaceID, recipe.id.value_or(""))));
}

// Connects the handlers that need a pad record and applies the settings that depend on it. It runs
// once, at the end of init(), when view_, ucm_ and settings_ exist. The recipe may be null here,
// so each use of it is checked.
void PadWebView::setUpRegistered(const WebPadInfo& info, const PadRecipePtr& recipe) {
    registered_ = true;
    // Both conditions are needed: a pad of the index domain that is not a main pad does not count
    // as the index pad.
    isIndexPad_ = domainID_ == kIndexPageRecipeID && info.isMainPad;
    // Files the view under its content manager. Opener and children share a manager and so land in
    // the same group, which notificationTarget() searches and teardown() leaves again.
    PadWebProcessMap::add(ucm_, this);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(PadWebViewSignals::decidePolicy), this);
    g_signal_connect(view_, "notify::favicon", G_CALLBACK(PadWebViewSignals::faviconChanged), this);
    g_signal_connect(view_, "close", G_CALLBACK(PadWebViewSignals::close), this);
    g_signal_connect(view_, "create", G_CALLBACK(PadWebViewSignals::create), this);
    g_signal_connect(view_, "ready-to-show", G_CALLBACK(PadWebViewSignals::readyToShow), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(PadWebViewSignals::registeredPermission), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(PadWebViewSignals::pageDialog), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(PadWebViewSignals::pageAuthentication), this);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(PadWebViewSignals::runFileChooser), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(PadWebViewSignals::contextMenu), this);
    g_signal_connect(view_, "context-menu-dismissed", G_CALLBACK(PadWebViewSignals::contextMenuDismissed), this);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(PadWebViewSignals::enterFullscreen), this);
    g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(PadWebViewSignals::leaveFullscreen), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(PadWebViewSignals::webProcessTerminated), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(PadWebViewSignals::userInput), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(PadWebViewSignals::userInput), this);
    // The watch holds callbacks that capture this, so teardown() drops it before the engine view
    // is destroyed.
    if (isIndexPad_)
        dragWatch_ = std::make_unique<IndexPadDragWatch>(
            GTK_WIDGET(view_), IndexPadDragWatch::Actions{[this](const std::string& script) { evaluate(script); },
                                                          [this](const std::string& domainID, const std::string& url) {
                                                              env_.host.openPad(domainID, url);
                                                          }});

    // Element full screen only in main pads, and only while the global switch is on.
    webkit_settings_set_enable_fullscreen(settings_, info.isMainPad && env_.records.enableFullScreen());
    // The web inspector is off for pads of the index domain and on for the others.
    webkit_settings_set_enable_developer_extras(settings_, info.domainID != kIndexPageRecipeID);
    if (recipe && recipe->allowTransparency) {
        // Alpha 0 makes the view's background fully transparent, so a page that paints none shows
        // what lies behind it.
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view_, &clear);
    }
    // Handlers are registered per content manager. A child uses its opener's, where the names are
    // taken already, so its page's messages arrive at the opener's bindings.
    if (!isChild_) registerHandlers(recipe ? recipe->id : std::nullopt);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(PadWebViewSignals::uriChanged), this);
}

// Installs the message bridge and the focus script in a script world separate from the page, then
// registers one handler per name in that same world. Scripts and handlers must name the same
// world, or the bridge could not reach the handlers. Each script is released after adding because
// the manager keeps its own reference.
void PadWebView::registerHandlers(const std::optional<std::string>& recipeID) {
    WebKitUserScript* bridge =
        webkit_user_script_new_for_world(messageBridgeScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMessageWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm_, bridge);
    webkit_user_script_unref(bridge);
    WebKitUserScript* focus =
        webkit_user_script_new_for_world(editableFocusScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMessageWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm_, focus);
    webkit_user_script_unref(focus);
    auto names = scriptHandlerNames(recipeID);
    // The focus handler is needed whatever the recipe is, so it is added to the list that depends
    // on the recipe. scriptMessage() treats it apart from the others.
    names.push_back(kEditableFocusHandler);
    for (const std::string& name : names) {
        // Allocated singly so that its address stays the same when handlers_ grows; the signal
        // connection below keeps the raw pointer.
        auto binding = std::make_unique<HandlerBinding>(HandlerBinding{this, name});
        // Connected before registering, so no message can arrive unheard.
        binding->handlerID = g_signal_connect(ucm_, ("script-message-received::" + name).c_str(),
                                              G_CALLBACK(PadWebViewSignals::scriptMessage), binding.get());
        // In the message world only: a frame of another site cannot even see the handler.
        webkit_user_content_manager_register_script_message_handler_in_world(ucm_, name.c_str(), kMessageWorld);
        handlers_.push_back(std::move(binding));
    }
}

PadWebView::~PadWebView() {
    // Cancelled first, so a window.close() script still running ends with a cancelled error and
    // its callback leaves this object alone.
    g_cancellable_cancel(cancellable_);
    // Does nothing if closeContent() has been through it already. The remaining steps release what
    // teardown() keeps: the find bar, the overlay and the object references.
    teardown();
    findBar_.reset();
    if (overlay_) {
        gtk_widget_destroy(overlay_);
        g_object_unref(overlay_);
    }
    // Someone else may still hold a reference to the engine view, as an open login dialog does.
    // Clearing the pointer makes fromEngineView() return null instead of a destroyed object.
    g_object_set_qdata(G_OBJECT(view_), padWebViewQuark(), nullptr);
    g_object_unref(view_);
    g_object_unref(settings_);
    g_object_unref(ucm_);
    g_object_unref(cancellable_);
}

// Returns null for an engine view that carries no pointer, whether it was made elsewhere or its
// PadWebView is gone. Callers get a borrowed pointer.
PadWebView* PadWebView::fromEngineView(WebKitWebView* view) {
    return static_cast<PadWebView*>(g_object_get_qdata(G_OBJECT(view), padWebViewQuark()));
}

Gtk::Widget* PadWebView::widget() {
    // Wrapping needs the C++ bindings' type table, set up once (the application does it too).
    Gtk::Main::init_gtkmm_internals();
    return Glib::wrap(overlay_);
}

// nullopt stands for both a torn-down view and a view with no address yet. The text is copied, so
// it stays valid across later navigations.
std::optional<std::string> PadWebView::padURL() const {
    return tornDown_ ? std::nullopt : nonEmpty(webkit_web_view_get_uri(view_));
}

std::optional<std::string> PadWebView::padTitle() const {
    return tornDown_ ? std::nullopt : nonEmpty(webkit_web_view_get_title(view_));
}

bool PadWebView::padIsResponsive() const {
    // The engine does not expose its web process's thread count. A dead process reports nothing at all.
    return tav::padIsResponsive(!tornDown_ && !processEnded_ && webkit_web_view_get_is_web_process_responsive(view_),
                                std::nullopt);
}

// After teardown the answer is false without asking the engine, since the view widget has been
// destroyed.
bool PadWebView::padCanGoBack() const { return !tornDown_ && webkit_web_view_can_go_back(view_); }
bool PadWebView::padCanGoForward() const { return !tornDown_ && webkit_web_view_can_go_forward(view_); }

void PadWebView::setUserAgent(const std::string& userAgent) {
    const std::string text = userAgentText(userAgent);
    // An empty text leaves the engine's own identity.
    webkit_settings_set_user_agent(settings_, text.empty() ? nullptr : text.c_str());
}

// loadActionFor() sorts the address first: some addresses do nothing, one kind closes the pad, the
// rest reach the engine. reload(), bringBack() and webProcessEnded() also come through here, so an
// address they retry is sorted in the same way.
void PadWebView::load(const std::string& url) {
    if (tornDown_) return;
    switch (loadActionFor(url)) {
    case LoadAction::nothing:
        return;
    case LoadAction::closePad:
        env_.host.closePad(padID_, true);
        return;
    case LoadAction::loadFile:
    case LoadAction::load:
        // A status page may have been requested but not yet started. Clearing the flag makes the
        // next loadStarted() count as a real page and not as that status page.
        errorPageRequested_ = false;
        // The engine keeps its own request time-out; there is no per-request one to set.
        webkit_web_view_load_uri(view_, url.c_str());
        // A file address is reported to the host at once, without waiting for the load to finish.
        if (loadActionFor(url) == LoadAction::loadFile) env_.host.updatePadInfo(padID_, url, true);
        return;
    }
}

void PadWebView::reload() {
    // After a teardown the view must not be touched, so the call is dropped.
    if (tornDown_) return;
    // Reloading the error page would only load the error page again; the address it stands for is tried.
    if (!pageShown_ && !errorPageAddress_.empty()) return load(errorPageAddress_);
    webkit_web_view_reload(view_);
}
void PadWebView::reloadFromOrigin() {
    if (tornDown_) return;
    if (!pageShown_ && !errorPageAddress_.empty()) return load(errorPageAddress_);
    webkit_web_view_reload_bypass_cache(view_);
}
void PadWebView::goBack() {
    if (tornDown_) return;
    // As in load(), the next start belongs to a real page, so a pending status page request is
    // forgotten.
    errorPageRequested_ = false;
    webkit_web_view_go_back(view_);
}
void PadWebView::goForward() {
    if (tornDown_) return;
    errorPageRequested_ = false;
    webkit_web_view_go_forward(view_);
}

// Takes the last entry of the engine's back list as the oldest. With no back history the list is
// null, g_list_last() gives null and nothing happens. Only the list cells are freed, since the
// items belong to the engine.
void PadWebView::goToOldestHistoryItem() {
    if (tornDown_) return;
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view_);
    GList* back = webkit_back_forward_list_get_back_list(list);
    GList* oldest = g_list_last(back);
    if (oldest) webkit_web_view_go_to_back_forward_list_item(view_, WEBKIT_BACK_FORWARD_LIST_ITEM(oldest->data));
    g_list_free(back);
}

void PadWebView::setMuted(bool muted) {
    if (!tornDown_) webkit_web_view_set_is_muted(view_, muted);
}
void PadWebView::setZoom(double zoom) {
    if (!tornDown_) webkit_web_view_set_zoom_level(view_, zoom);
}

// Runs the script in the page's own world and drops its result and errors. Scripts still pending
// when the view is destroyed are cancelled through cancellable_.
void PadWebView::evaluate(const std::string& script) {
    if (tornDown_) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, cancellable_, nullptr, nullptr);
}

// Reads the record at each call instead of keeping a copy, so the page is told the pad's present
// workspace and domain. A pad whose record has gone gets nothing.
void PadWebView::injectPadIdentity() {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    evaluate(padIdentityScript(padID_, info->workspaceID, info->domainID, info->isMainPad));
}

// Two checks must pass: the pad's recorded domain is the index domain, and the address shown now
// is the index page. The second matters because a pad keeps its domain when its page navigates
// elsewhere.
void PadWebView::injectIndexPagePrefs(const std::string& extraScript) {
    const auto info = env_.records.padInfo(padID_);
    if (!info || info->domainID != kIndexPageRecipeID) return;
    // The favourites go only to the index page's own file, never to a page it navigated to.
    if (!showsIndexPage(padURL(), env_.indexPageURL)) return;
    evaluate(indexPagePrefsScript(env_.records.indexPagePrefsJSON(), extraScript));
}

// Maps the engine's request type to a permission kind and passes the question on, answering later
// from the callback. True tells the engine that the request is taken. False means no decision was
// started, either because the type has no kind here or because there is no permissions service.
bool PadWebView::routePermission(WebKitPermissionRequest* request) {
    using Kind = PagePermissions::Kind;
    std::optional<Kind> kind;
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
        kind = Kind::location;
    } else if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        // Screen capture arrives as the same request type as camera and microphone, so it has to
        // be told apart before it is given a kind.
        kind = webkit_user_media_permission_is_for_display_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request))
                   ? Kind::screenOrDevices
                   : Kind::media;
    } else if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
        kind = Kind::screenOrDevices;
    }
    if (!kind || !env_.permissions) return false;
    // The answer owns the request; released unanswered, the engine refuses it.
    std::shared_ptr<WebKitPermissionRequest> held(WEBKIT_PERMISSION_REQUEST(g_object_ref(request)), g_object_unref);
    const bool location = *kind == Kind::location;
    // The engine names no requesting frame: the answer belongs to the page's own origin, which a frame
    // gets only by the page's delegation.
    const char* uri = webkit_web_view_get_uri(view_);
    // An address that yields no origin is passed as the empty string, so the decision is still
    // made and the request still answered.
    env_.permissions->decide(
        *kind, padID_, securityOriginText(uri ? uri : "").value_or(""),
        [this, held, location, alive = std::weak_ptr<int>(alive_)](bool allowed) {
            // Without the bridge the engine would run a location provider of its own.
            if (allowed && location) allowed = !alive.expired() && env_.geolocation;
            // Subscribed first, so the engine's start on the allow finds the bridge.
            if (allowed && location) env_.geolocation->subscribe(view_, hash_, alive_);
            if (allowed)
                webkit_permission_request_allow(held.get());
            else
                webkit_permission_request_deny(held.get());
        },
        alive_);
    return true;
}

// Opens at most one file panel per view. A request that comes while one is open is not stored; it
// is released without an answer. The panel is not modal, so the method returns at once and the
// response handler delivers the files.
void PadWebView::runOpenPanel(WebKitFileChooserRequest* request) {
    if (openPanelShown_ || !env_.permissions) return;
    env_.permissions->filePanelOpened();
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    GtkFileChooserNative* panel =
        gtk_file_chooser_native_new(nullptr, gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), FALSE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(panel),
                                         webkit_file_chooser_request_get_select_multiple(request));
    // No filter is set when the page did not restrict the file types.
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(panel), filter);
    openPanelShown_ = true;

    // Everything the response needs once this call has returned. The shared pointer keeps the
    // request open, and the token tells whether view may still be used.
    struct Pending {
        std::shared_ptr<WebKitFileChooserRequest> request;
        std::weak_ptr<int> alive;
        PadWebView* view;
    };
    auto* pending = new Pending{
        std::shared_ptr<WebKitFileChooserRequest>(WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request)), g_object_unref),
        alive_, this};
    g_signal_connect_data(
        panel, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
            auto* p = static_cast<Pending*>(data);
            // A view gone or closed meanwhile drops the answer; releasing the request cancels it.
            if (!p->alive.expired() && !p->view->closed_) {
                p->view->env_.permissions->filePanelClosed();
                p->view->openPanelShown_ = false;
                if (response == GTK_RESPONSE_ACCEPT) {
                    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
                    std::vector<const gchar*> paths;
                    for (GSList* f = files; f; f = f->next)
                        paths.push_back(static_cast<const gchar*>(f->data));
                    // The engine takes a null-terminated array. Two chosen files therefore give
                    // three entries, the last one null.
                    paths.push_back(nullptr);
                    webkit_file_chooser_request_select_files(p->request.get(), paths.data());
                    // The paths array only borrows these strings, so the list is freed after the
                    // call that reads them.
                    g_slist_free_full(files, g_free);
                } else {
                    webkit_file_chooser_request_cancel(p->request.get());
                }
            }
            // Drops the reference from the panel's creation. When the panel goes, its signal
            // closure goes too, and the destroy function passed below deletes Pending and with it
            // the held request.
            g_object_unref(dialog);
        }),
        pending, +[](gpointer data, GClosure*) { delete static_cast<Pending*>(data); }, GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(panel));
}

// Makes the page ask for the permission itself, so the request comes back through
// registeredPermission() and is allowed there. Workspaces that want only badges skip this, as do
// pads with no record or preferences.
void PadWebView::requestNotificationPermission() {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    const auto prefs = env_.records.workspacePrefs(info->workspaceID);
    if (!prefs || prefs->badgeOnly) return;
    evaluate("window.Notification.requestPermission()");
}

// Shim notifications live in the page, so the click is handed to a page function: id 7 becomes the
// script window.__handleNotficationShim(7). The others belong to the engine and are clicked
// through the notifier, which a child view or one torn down does not have.
void PadWebView::notificationClicked(std::uint64_t id, bool isShim) {
    if (isShim) {
        evaluate("window.__handleNotficationShim(" + std::to_string(id) + ")");
        return;
    }
    if (notifier_) WebNotifier::click(id);
}

// Closes in two passes. The first sets closed_ and runs window.close() in the page; its completion
// calls this method again, which then finds closed_ set and tears down. If pageAskedToClose() set
// closed_ before, the first call tears down directly. A second call from outside while the script
// is still running also tears down without waiting.
void PadWebView::closeContent() {
    if (tornDown_) return;
    if (!closed_) {
        // Set before the script runs, because window.close() can raise the close signal.
        // pageAskedToClose() then sees the flag and does not ask the host to close the pad a
        // second time.
        closed_ = true;
        // The page runs its own close handling first; the teardown follows its completion, unless the
        // view went meanwhile (then the destructor has torn down already).
        webkit_web_view_evaluate_javascript(
            view_, "window.close();", -1, nullptr, nullptr, cancellable_,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value) g_object_unref(value);
                // A cancelled script means the destructor has started or finished, so data may
                // point to a destroyed object and must not be used. Any other error still leads to
                // the teardown.
                const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
                if (error) g_error_free(error);
                if (!cancelled) static_cast<PadWebView*>(data)->closeContent();
            },
            this);
        return;
    }
    teardown();
}

// Ends the engine side once; later calls return at the flag. Things that hold a pointer to this
// object or to the view are removed before the view is destroyed. The object references stay until
// the destructor, which is why other methods test tornDown_ and not view_ for null.
void PadWebView::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // The timer holds a raw pointer to this object and would otherwise fire after it is gone.
    if (bringBackSource_) g_source_remove(bringBackSource_);
    bringBackSource_ = 0;
    // The manager is shared between opener and children, so its scripts are cleared only when
    // remove() reports true. An unregistered view was never added and skips the block.
    if (registered_ && PadWebProcessMap::remove(ucm_, this)) {
        const auto info = env_.records.padInfo(padID_);
        PadRecipePtr recipe = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
        if (info && recipe && recipe->workspaceCookie) PadWebsiteDataStoreLegacy::shared().remove(info->workspaceID);
        webkit_user_content_manager_remove_all_filters(ucm_);
        webkit_user_content_manager_remove_all_scripts(ucm_);
    }
    // Each signal is disconnected before its binding is freed by the clear() below, because the
    // connection uses the raw pointer. A child has no bindings, so its teardown leaves the
    // opener's handlers in place.
    for (const auto& binding : handlers_) {
        g_signal_handler_disconnect(ucm_, binding->handlerID);
        webkit_user_content_manager_unregister_script_message_handler_in_world(ucm_, binding->name.c_str(),
                                                                               kMessageWorld);
    }
    handlers_.clear();
    dragWatch_.reset();
    // The view goes back into its pad before it is destroyed with it.
    fullscreen_.reset();
    if (env_.geolocation) env_.geolocation->unsubscribe(hash_);
    // Drops every connection made with this object as its data. It has to come before
    // stop_loading, which could otherwise report a failed load to a view that is closing.
    g_signal_handlers_disconnect_by_data(view_, this);
    // Its kept notifications go with it: a click on one of a closed pad's has no page to reach.
    notifier_.reset();
    // The bar is detached while the engine view still exists. The bar object itself stays until
    // the destructor.
    if (findBar_) {
        findBar_->hide();
        findBar_->detach();
    }
    webkit_web_view_stop_loading(view_);
    gtk_widget_destroy(GTK_WIDGET(view_));
}

// The tags are the caller's command numbers; an unknown one is ignored. Tag 7 opens the bar before
// it takes over the selection, so the search text lands in a visible bar.
void PadWebView::performFindPanelAction(int tag) {
    if (tornDown_) return;
    switch (tag) {
    case 1:
        findBar_->show();
        break;
    case 2:
        findBar_->next();
        break;
    case 3:
        findBar_->previous();
        break;
    case 7:
        findBar_->show();
        findBar_->useSelection();
        break;
    case 11:
        findBar_->hide();
        break;
    default:
        break;
    }
}

// Returns true when the key was used, which tells the caller not to pass it on. The visible state
// of the find bar is part of the lookup, so the same key can mean something different while the
// bar is open.
bool PadWebView::performKeyEquivalent(const PadKeyEvent& event) {
    if (tornDown_) return false;
    switch (pageKeyAction(event, isFindBarVisible())) {
    case PageKeyAction::none:
        return false;
    case PageKeyAction::print:
        printPage();
        break;
    case PageKeyAction::find:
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
    return true;
}

// Serves both ways of printing: the page's print() passes the engine's operation, the keyboard
// passes none and one is made here. Only one print per view runs at a time, and a further request
// is dropped until the done callback clears the flag.
void PadWebView::printPage(WebKitPrintOperation* operation) {
    if (tornDown_ || *printing_) return;
    GtkWidget* top = gtk_widget_get_toplevel(overlay_);
    GtkWindow* window = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
    WebKitPrintOperation* own = operation ? nullptr : webkit_print_operation_new(view_);
    *printing_ = true;
    // The host is frozen only if there is a window to print from. The callback remembers that in
    // froze, so each freeze is matched by one release and a print without a window releases
    // nothing.
    if (window) env_.host.setFreeze(true);
    // The answer may come after this view is gone; the host outlives every view.
    WebPadHost* host = &env_.host;
    // The flag is captured as a shared pointer and the host as a plain pointer, so the callback
    // does not need this view to exist any more.
    PagePrintJob::start(operation ? operation : own, window, [host, froze = window != nullptr, printing = printing_] {
        *printing = false;
        if (froze) host->setFreeze(false);
    });
    // Only an operation made here is released here. One that came with the signal belongs to the
    // engine.
    if (own) g_object_unref(own);
}

// Steps from the zoom stored in the pad's record, not from what the view shows, and gives the
// result to the host. No next step, for example when stepped() finds none, leaves the zoom alone.
void PadWebView::zoom(ZoomStep how) {
    const auto info = env_.records.padInfo(padID_);
    if (!info) return;
    if (const auto next = PageZoom::stepped(info->zoom, how)) env_.host.setPadZoom(padID_, *next);
}

bool PadWebView::isFindBarVisible() const { return findBar_ && findBar_->visible(); }

void PadWebView::goHome() {
    // The full-screen window belongs to no pad, and a view outside any window has nowhere to go home in.
    if (tornDown_ || (fullscreen_ && fullscreen_->holdsView()) || !parentWindow()) return;
    env_.host.goHome(padID_);
}

void PadWebView::openCurrPageInExternalBrowser() {
    if (!tornDown_) env_.host.openCurrPageInExternalBrowser(padID_);
}

// A view with no address leaves the clipboard as it was. The length -1 tells GTK to measure the
// text itself.
void PadWebView::copyCurrentURL() {
    const auto address = padURL();
    if (!address) return;
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), PageContextMenu::copiedText(*address).c_str(),
                           -1);
}

void PadWebView::openInExternalBrowser() {
    if (tornDown_ || !contextMenuLink_) return;
    // The engine's own link item cannot be triggered from here, so its new-window request is made as it would
    // make it; the one-shot flag sends it to the browser under every rule that opens something.
    justRequestOpenInExternalBrowser = true;
    PadWebView* child = openNewWindow(contextMenuLink_, true);
    // Meant for this link alone, also when no rule took it.
    justRequestOpenInExternalBrowser = false;
    // No engine request stands behind this window, so nobody else would load the address into the
    // child. openNewWindow() returns null when the link went elsewhere, and then there is nothing
    // left to load.
    if (child) child->load(*contextMenuLink_);
}

// Remembers the link under the pointer before anything else, so a stale link from an earlier menu
// cannot be opened. Then it adds our items, unless this is a pad of the index domain. The item
// callback checks the token because the menu may outlive the view.
void PadWebView::extendContextMenu(WebKitContextMenu* menu, const std::optional<std::string>& link) {
    contextMenuLink_ = link;
    const auto info = env_.records.padInfo(padID_);
    // The index page keeps the engine's menu.
    if (tornDown_ || !info || info->domainID == kIndexPageRecipeID) return;
    std::weak_ptr<int> alive = alive_;
    // Holds the result of extend() until the context-menu-dismissed signal resets it to false.
    linkContextMenuOpen = EngineContextMenu::extend(menu, [this, alive](PageMenuCommand command) {
        if (!alive.expired()) runMenuCommand(command);
    });
}

void PadWebView::runMenuCommand(PageMenuCommand command) {
    switch (command) {
    case PageMenuCommand::openLinkInExternalBrowser:
        openInExternalBrowser();
        break;
    case PageMenuCommand::zoomIn:
        zoom(ZoomStep::in);
        break;
    case PageMenuCommand::zoomOut:
        zoom(ZoomStep::out);
        break;
    case PageMenuCommand::resetZoom:
        zoom(ZoomStep::reset);
        break;
    case PageMenuCommand::openPageInExternalBrowser:
        openCurrPageInExternalBrowser();
        break;
    case PageMenuCommand::copyURL:
        copyCurrentURL();
        break;
    }
}

// Tells the host first, then moves the page into a full-screen window. That window object is made
// on first use and kept for later ones. Returning false after teardown makes the signal handler
// stop the engine's request.
bool PadWebView::enterFullscreen() {
    if (tornDown_) return false;
    inFullscreen_ = true;
    env_.host.setPadFullscreen(padID_, true);
    if (!fullscreen_)
        fullscreen_ = std::make_unique<FullscreenHostWindow>(
            GTK_WIDGET(view_), overlay_,
            FullscreenHostWindow::Events{[this] {
                                             // Runs when the window reports that full screen has
                                             // ended. The flag and the host are reset here and not
                                             // in leaveFullscreen(), which only announces the
                                             // exit.
                                             inFullscreen_ = false;
                                             env_.host.setPadFullscreen(padID_, false);
                                         },
                                         [this] { env_.host.scheduleLoseFocusAction(); }});
    fullscreen_->enter();
    return true;
}

void PadWebView::leaveFullscreen() {
    if (fullscreen_) fullscreen_->willExit();
}

// Answers each policy question from the engine on the spot and so returns TRUE on both paths.
// Responses are settled first: show or download. Navigations and new-window requests are described
// as plain input, decided by decideNavigation(), and then carried out step by step. The opaque
// parameters are cast back to the types the decide-policy signal passes.
bool PadWebView::decidePolicy(void* rawDecision, int rawType) {
    auto* decision = static_cast<WebKitPolicyDecision*>(rawDecision);
    const auto type = static_cast<WebKitPolicyDecisionType>(rawType);
    const auto info = env_.records.padInfo(padID_);

    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
        if (webkit_web_context_is_ephemeral(context_.get()))
            PadWebsiteDataStoreLegacy::shared().schedulePersist(context_.get());
        ResponseInput input;
        // Responses without HTTP headers, such as local files, give null here. They are marked as
        // not HTTP and carry no content disposition.
        SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
        input.isHTTP = headers != nullptr;
        if (headers) input.contentDisposition = nonEmpty(soup_message_headers_get_one(headers, "Content-Disposition"));
        input.mimeTypeSupported = webkit_response_policy_decision_is_mime_type_supported(responseDecision);
        input.mimeType = nonEmpty(webkit_uri_response_get_mime_type(response));
        if (decideResponse(input) == PolicyDecision::download)
            webkit_policy_decision_download(decision);
        else
            webkit_policy_decision_use(decision);
        return TRUE;
    }

    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    NavigationInput input;
    switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        input.kind = NavigationKind::linkActivated;
        break;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        input.kind = NavigationKind::backForward;
        break;
    // Form submissions, reloads and everything else share one kind; the rules distinguish only
    // clicked links and history moves.
    default:
        input.kind = NavigationKind::other;
        break;
    }
    // A new-window request has no frame to load into yet, which is how the decision tells it from
    // an ordinary navigation.
    input.hasTargetFrame = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION;
    input.controlHeld = (webkit_navigation_action_get_modifiers(action) & GDK_CONTROL_MASK) != 0;
    input.mouseButton = webkit_navigation_action_get_mouse_button(action);
    input.address = nonEmpty(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    input.userGesture = webkit_navigation_action_is_user_gesture(action);
    input.currentPageURL = nonEmpty(webkit_web_view_get_uri(view_));

    NavigationContext context;
    PadRecipePtr recipe = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
    const auto prefs = info ? env_.records.workspacePrefs(info->workspaceID) : std::nullopt;
    // The rules apply only if pad, recipe and preferences are all known. Otherwise the context
    // keeps its defaults and recipeID stays as constructed.
    context.recordsPresent = info && recipe && prefs;
    if (context.recordsPresent) {
        context.alwaysOpenExternal = prefs->alwaysOpenExternal;
        context.rules = recipe->urlRules;
        context.recipeID = recipe->id.value_or("");
    }
    context.openInBrowserFlag = justRequestOpenInExternalBrowser;

    const NavigationOutcome outcome = decideNavigation(input, context);
    // The engine's question is answered before any of the follow-up actions below, since these may
    // start another load in the same view or open another pad.
    switch (outcome.decision) {
    case PolicyDecision::cancel:
        webkit_policy_decision_ignore(decision);
        break;
    case PolicyDecision::allow:
        webkit_policy_decision_use(decision);
        break;
    case PolicyDecision::download:
        webkit_policy_decision_download(decision);
        break;
    }
    // The request for the external browser counts for one navigation. The decision says when it
    // has been used up.
    if (outcome.consumeFlag) justRequestOpenInExternalBrowser = false;
    // The history position moves when the navigation commits; the icon of the new depth is restored then.
    if (outcome.restoreIcon) iconRestorePending_ = true;
    if (outcome.openExternal) env_.opener.open(*outcome.openExternal, outcome.openExternalByUserClick);
    if (outcome.loadHere) webkit_web_view_load_uri(view_, outcome.loadHere->c_str());
    // No maker is passed, so unlike in openNewWindow() the new pad is not built here as a child of
    // this view.
    if (outcome.openSubPad) env_.host.openSubPad(padID_, context.recipeID, *outcome.openSubPad, std::nullopt, nullptr);
    return TRUE;
}

// A view with its own notifier uses that. A child looks through the views sharing its content
// manager for one that is no child, is not torn down and has a notifier. null means that the
// notification is dropped, for instance when the opener has closed before its child.
WebNotifier* PadWebView::notificationTarget() const {
    if (notifier_ || !isChild_) return notifier_.get();
    const auto& pools = PadWebProcessMap::webViewsByPool();
    const auto pool = pools.find(ucm_);
    if (pool == pools.end()) return nullptr;
    for (const PadWebView* view : pool->second)
        if (!view->isChild_ && !view->tornDown_ && view->notifier_) return view->notifier_.get();
    return nullptr;
}

// Handles the engine's create signal. Returning null refuses the window; otherwise the engine
// loads the address into the returned view by itself, so no load is started here.
GtkWidget* PadWebView::createPadForNewWindow(void* rawAction) {
    if (tornDown_) return nullptr;
    auto* action = static_cast<WebKitNavigationAction*>(rawAction);
    // As browsers do: a page that answers one click with a loop of window.open gets a single window.
    if (webkit_navigation_action_is_user_gesture(action)) {
        // Example: one click makes a page call window.open three times. The first call sets
        // gestureSpent_, the second and third are refused, and the next click resets the flag
        // through userInput(). Requests without a user gesture do not pass through this check.
        if (gestureSpent_) {
            log::info("page asked for another new window on the same click in pad " + padID_ + "; refused");
            return nullptr;
        }
        gestureSpent_ = true;
    }
    WebKitURIRequest* uriRequest = webkit_navigation_action_get_request(action);
    const char* uri = uriRequest ? webkit_uri_request_get_uri(uriRequest) : nullptr;
    PadWebView* child = openNewWindow(uri ? std::optional<std::string>(uri) : std::nullopt,
                                      webkit_navigation_action_is_user_gesture(action));
    return child ? GTK_WIDGET(child->view_) : nullptr;
}

// Applies the new-window rules and carries out the outcome. The result is the child view if one
// was opened, otherwise null: the request was dropped, sent to the external browser or loaded in
// this view. The child belongs to its pad, so callers only borrow the pointer.
PadWebView* PadWebView::openNewWindow(const std::optional<std::string>& requested, bool byUserClick) {
    const auto info = env_.records.padInfo(padID_);
    PadRecipePtr recipe = info ? env_.records.cachedRecipe(info->domainID) : nullptr;
    const auto prefs = info ? env_.records.workspacePrefs(info->workspaceID) : std::nullopt;

    NewWindowContext context;
    context.recordsPresent = info && recipe && prefs;
    if (context.recordsPresent) {
        context.alwaysOpenExternal = prefs->alwaysOpenExternal;
        context.urlMods = recipe->urlMods;
        context.rules = recipe->urlRules;
    }
    context.openInBrowserFlag = justRequestOpenInExternalBrowser;
    NewWindowRequest request;
    request.address = requested;
    request.currentPageURL = nonEmpty(webkit_web_view_get_uri(view_));

    const NewWindowOutcome outcome = decideNewWindow(request, context);
    if (outcome.consumeFlag) justRequestOpenInExternalBrowser = false;

    std::string address = outcome.address;
    // Three cases are passed to the host: a default Rect for an ordinary sub pad, kCatcherPadFrame
    // for a catcher, and no frame at all when the address went to the browser as well.
    std::optional<Rect> frame = Rect{};
    switch (outcome.action) {
    case NewWindowAction::nothing:
        return nullptr;
    case NewWindowAction::openExternal:
        env_.opener.open(address, byUserClick);
        return nullptr;
    case NewWindowAction::loadInOpener:
        webkit_web_view_load_uri(view_, address.c_str());
        return nullptr;
    case NewWindowAction::openExternalAndPad:
        env_.opener.open(address, byUserClick);
        // The page's address has gone to the external browser, so the pad opened next is given the
        // closing address in its place.
        address = kClosePadAddress;
        frame.reset();
        break;
    case NewWindowAction::catcherPad:
        frame = kCatcherPadFrame;
        break;
    case NewWindowAction::subPad:
        break;
    }

    // The engine needs the new view before this returns, so the pad is opened and set up right here.
    PadWebView* child = nullptr;
    // The maker writes to the local variable child by reference, so the host has to call it before
    // openSubPad() returns and must not keep it for later. It hands ownership to the host and
    // leaves a plain pointer behind for the steps below.
    PadContentMaker makeChild = [this, &child](const std::string& padID, const std::string& domainID) {
        auto view = std::make_unique<PadWebView>(env_, padID, domainID, *this);
        child = view.get();
        return std::unique_ptr<PadContent>(std::move(view));
    };
    env_.host.openSubPad(padID_, recipe->id.value_or(""), address, frame, std::move(makeChild));
    // The host did not call the maker, so there is no view to return and the window is refused.
    if (!child) return nullptr;
    // With the flag set, the child's first real address goes to the external browser and the pad
    // closes, both in handOverToBrowser().
    if (outcome.action == NewWindowAction::catcherPad) child->justRequestOpenInExternalBrowser = true;
    if (outcome.action == NewWindowAction::subPad) child->awaitWindowFeatures(padID_);
    return child;
}

void PadWebView::awaitWindowFeatures(const std::string& openerPadID) {
    openerPadID_ = openerPadID;
    // The engine writes the page's window features onto the new view just after `create` returns, and later
    // overwrites the geometry with a frame of its own making (from a view not laid out yet). Read before any
    // further message from the page can arrive: first thing on the next turn of the main loop.
    Glib::signal_idle().connect_once(
        [this, alive = std::weak_ptr<int>(alive_)] {
            // The token is tested before tornDown_, because reading a member of a destroyed view
            // would already be an error.
            if (alive.expired() || tornDown_) return;
            WebKitWindowProperties* properties = webkit_web_view_get_window_properties(view_);
            GdkRectangle geometry{};
            webkit_window_properties_get_geometry(properties, &geometry);
            requestedWindow_ =
                WindowFeatures{bool(webkit_window_properties_get_resizable(properties)), double(geometry.x),
                               double(geometry.y), double(geometry.width), double(geometry.height)};
        },
        Glib::PRIORITY_HIGH);
}

// Applies the size and position the page asked for, once. The features are read by the idle
// callback of awaitWindowFeatures(); a view that never waited for them has none and keeps its
// frame. An empty frame means that no usable geometry was requested.
void PadWebView::readyToShow() {
    if (!requestedWindow_ || tornDown_) return;
    const Rect frame = newWindowFrame(*requestedWindow_);
    requestedWindow_.reset();
    if (frame != Rect{}) env_.host.applyRequestedFrame(padID_, openerPadID_, frame);
}

// Turns the request for a status page into the state of the load now starting. Example:
// showStatusPage() sets errorPageRequested_, so this start sets loadingErrorPage_ to true and
// clears the request, and the start after it counts as a real page again.
void PadWebView::loadStarted() {
    loadFailed_ = false;
    loadingErrorPage_ = errorPageRequested_;
    errorPageRequested_ = false;
    // Only the page itself in a new process answers again; the page that tells why does not count.
    if (!loadingErrorPage_) processEnded_ = false;
    if (!registered_ || loadingErrorPage_) return;
    // This may close the pad through the host, so nothing may follow it that uses this object.
    handOverToBrowser();
}

// Sends the view's address to the external browser and closes the pad, if the one-shot flag is
// set. True means that the pad has been asked to close and the caller must stop. It is tried at
// the load start and at each address change, because the address may not be known at the first.
bool PadWebView::handOverToBrowser() {
    if (!justRequestOpenInExternalBrowser) return false;
    const auto address = nonEmpty(webkit_web_view_get_uri(view_));
    // A window opened empty shows "about:blank" first; the address the page sets afterwards is the real one.
    if (!address || addressScheme(*address) == "about") return false;
    // Cleared before the pad is closed, so that an address change during closing does not open the
    // browser twice.
    justRequestOpenInExternalBrowser = false;
    env_.opener.open(*address, false);
    env_.host.closePad(padID_, true);
    return true;
}

// From here on the view shows new content, so pageShown_ records whether it is a real page or a
// status page. reload(), loadFailed() and webProcessEnded() rely on that.
void PadWebView::loadCommitted() {
    pageShown_ = !loadingErrorPage_;
    if (!iconRestorePending_) return;
    iconRestorePending_ = false;
    // Icons are kept by the number of entries behind the page. Going back from the third page to
    // the second leaves one entry, so the icon is looked up with 1.
    if (auto icon = iconForBackListLength(iconCache_, backListLength())) env_.host.updatePadInfo(padID_, *icon, true);
}

// Runs after a real page has loaded in a registered pad. The page learns its pad identity first,
// then the notification permission is requested, then the index page receives its preferences.
// Each of the three checks the record itself and may do nothing.
void PadWebView::loadFinished() {
    // A failed load reports "finished" as well; only a load that did not fail counts, and the error page
    // never counts as the pad's page having loaded.
    if (loadFailed_ || !registered_ || loadingErrorPage_) return;
    if (webkit_web_context_is_ephemeral(context_.get()))
        PadWebsiteDataStoreLegacy::shared().schedulePersist(context_.get());
    env_.host.padLoadFinished(padID_);
    injectPadIdentity();
    requestNotificationPermission();
    injectIndexPagePrefs("");
}

void PadWebView::loadFailed(int event, const std::string& errorDomain, int code, const std::string& failingURI,
                            const std::string& reason) {
    // Set before any return, because the engine sends a finished event after a failure and
    // loadFinished() has to recognise it.
    loadFailed_ = true;
    // The error page itself failing is left at that: showing it again could go round for ever.
    if (!registered_ || loadingErrorPage_) return;
    // Started and redirected mean that the failure came before the commit, so the previous page is
    // still in place. A load that breaks off after its commit has replaced that page already and
    // is not marked or explained here.
    const bool provisional = event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED;
    if (provisional && loadFailureMarksErrored(code)) env_.host.padLoadFailed(padID_);
    // A page already shown stays; a pad with nothing to show tells why.
    if (provisional && !pageShown_ && !failingURI.empty() && loadFailureIsShown(errorDomain, code))
        showLoadError(failingURI, reason);
}

void PadWebView::showLoadError(const std::string& address, const std::string& reason) {
    showStatusPage(address, loadErrorPage(address, reason));
}

// Shows our own HTML in place of a page. The address is kept for reload() and bringBack(), and the
// flag is set before the load call because the following loadStarted() reads it.
void PadWebView::showStatusPage(const std::string& address, const std::string& html) {
    errorPageAddress_ = address;
    errorPageRequested_ = true;
    // Shown under the failed address, so the view's address (and with it the pad's stored one) stays what
    // the user asked for.
    webkit_web_view_load_alternate_html(view_, html.c_str(), address.c_str(), nullptr);
}

// Reacts to the death of the page's process by loading the page again. recovery_ is told the time
// of death and returns the pause: with 0 the address is loaded at once; with 4 a status page is
// shown and a timer loads the address after four seconds.
void PadWebView::webProcessEnded(WebProcessEnd end) {
    if (tornDown_) return;
    processEnded_ = true;
    // The monotonic clock counts microseconds and ignores changes of the system time. Divided by
    // G_USEC_PER_SEC, 2500000 becomes 2.5 seconds.
    const double pause = recovery_.died(static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC);
    const std::string reason = webProcessEndReason(end);
    log::warning("web process of pad " + padID_ + " ended: " + reason + " Loading it again in " +
                 std::to_string(static_cast<int>(pause)) + " s");
    // An earlier timer may still be waiting if the process dies again, for example while showing
    // the status page. Only the newest one may remain.
    if (bringBackSource_) g_source_remove(bringBackSource_);
    bringBackSource_ = 0;
    // While a status page is shown, the address it stands for is the one to bring back. In the
    // other cases the view's own address is used. If neither exists there is nothing to load.
    const std::string address = pageShown_ || errorPageAddress_.empty()
                                    ? nonEmpty(webkit_web_view_get_uri(view_)).value_or("")
                                    : errorPageAddress_;
    if (address.empty()) return;
    // The page that died is the one brought back, even when it is not the pad's stored address.
    if (pause <= 0) return load(address);
    showStatusPage(address, pageStoppedPage(address, reason, static_cast<int>(pause)));
    bringBackSource_ = g_timeout_add_seconds(
        static_cast<guint>(pause),
        [](gpointer data) {
            auto* self = static_cast<PadWebView*>(data);
            // Cleared before bringBack() because returning G_SOURCE_REMOVE ends this source. A
            // leftover number would make a later g_source_remove() act on a source that no longer
            // exists.
            self->bringBackSource_ = 0;
            self->bringBack();
            return G_SOURCE_REMOVE;
        },
        this);
}

void PadWebView::bringBack() {
    if (tornDown_ || errorPageAddress_.empty()) return;
    load(errorPageAddress_);
}

// Counts the entries behind the current page, which serves as the key for iconCache_. The first
// page has length 0. The list cells are ours to free, the items are not.
int PadWebView::backListLength() const {
    GList* back = webkit_back_forward_list_get_back_list(webkit_web_view_get_back_forward_list(view_));
    const int length = static_cast<int>(g_list_length(back));
    g_list_free(back);
    return length;
}

// Gives the icon to the host and remembers it for the present depth, from where loadCommitted()
// restores it after a history move. A new page at the same depth overwrites the old entry.
void PadWebView::recordIcon(const std::string& icon) {
    env_.host.updatePadInfo(padID_, icon, true);
    iconCache_[backListLength()] = icon;
}

// Looks up the icon for the current address and records it if it can be used. An icon from a file
// must exist on disk; for any other icon the page itself must be HTTP or HTTPS. A page without an
// icon leaves the earlier one in place.
void PadWebView::faviconChanged() {
    const auto page = nonEmpty(webkit_web_view_get_uri(view_));
    if (!page) return;
    WebKitFaviconDatabase* database = webkit_web_context_get_favicon_database(context_.get());
    if (!database) return;
    gchar* found = webkit_favicon_database_get_favicon_uri(database, page->c_str());
    const std::optional<std::string> icon = nonEmpty(found);
    // nonEmpty() has made a copy, so the engine's string can go. g_free() accepts the null of a
    // page without an icon.
    g_free(found);
    if (!icon) return;
    if (addressScheme(*icon) == "file") {
        gchar* path = g_filename_from_uri(icon->c_str(), nullptr, nullptr);
        const bool exists = path && g_file_test(path, G_FILE_TEST_EXISTS);
        g_free(path);
        if (exists) recordIcon(*icon);
        return;
    }
    if (isHttpPage(page)) recordIcon(*icon);
}

// Passes each new address on to the host. A closing pad reports nothing more. The handover to the
// browser is tried first, and after it the method must return without touching any member, since
// the pad may no longer exist.
void PadWebView::addressChanged() {
    if (closed_) return;
    // A load another page started here may report its address only after its start; the pad may be gone then.
    if (registered_ && !loadingErrorPage_ && handOverToBrowser()) return;
    if (auto address = nonEmpty(webkit_web_view_get_uri(view_))) env_.host.padAddressChanged(padID_, *address);
}

void PadWebView::pageAskedToClose() {
    if (closed_) return;
    // A page may close a pad opened for it, never a main pad (that would close the workspace and its data).
    const auto info = env_.records.padInfo(padID_);
    if (!isChild_ || !info || info->isMainPad) {
        log::info("page asked to close pad " + padID_ + "; ignored");
        return;
    }
    // With closed_ set here, the later closeContent() skips its window.close() pass and tears down
    // directly, for the page has already asked to close.
    closed_ = true;
    env_.host.closePad(padID_, true);
}

// Checks a page message before it is dispatched. The focus message is handled first and has no
// envelope. Others must parse as an envelope and come from the right origin: the index page's for
// index messages, the shown page's for the rest. A message that fails a check is dropped.
void PadWebView::scriptMessage(const std::string& name, const std::string& json) {
    if (tornDown_) return;
    // Page content is outside input: only a plain boolean counts.
    if (name == kEditableFocusHandler) {
        // Any other text leaves the flag unchanged. Writing through the shared pointer updates the
        // opener and its children together.
        if (json == "true" || json == "false") *editableFocus_ = json == "true";
        return;
    }
    const auto envelope = readPageMessageEnvelope(json);
    if (!envelope) return;
    // A window the index pad opened shares its handlers: the sender must be the index page's own document.
    const auto indexOrigin = securityOriginText(env_.indexPageURL);
    if (isIndexPageMessage(name) &&
        (!showsIndexPage(padURL(), env_.indexPageURL) || !indexOrigin || envelope->origin != *indexOrigin)) {
        log::warning("message \"" + name + "\" from a page other than the index page; ignored");
        return;
    }
    // Only the document the pad shows may speak for it; one left behind by a navigation may not.
    const auto shownOrigin = securityOriginText(padURL().value_or(""));
    if (!isIndexPageMessage(name) && (!shownOrigin || envelope->origin != *shownOrigin)) {
        log::warning("message \"" + name + "\" from a document the pad does not show; ignored");
        return;
    }
    // The pad record is read again for each message, so the receiver sees the present state; it
    // may be empty if the record has gone.
    dispatchPageMessage(name, envelope->body, PageMessageSender{isIndexPad_, env_.records.padInfo(padID_), hash_},
                        env_.pages, env_.notifications);
}

// The topmost ancestor of a view outside any window is not a window, hence the type check. null
// makes the dialogs open without a parent.
GtkWindow* PadWebView::parentWindow() const {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Translates the engine's dialog into our own and returns while the user is still deciding. The
// page's script stays blocked until the reply callback closes the dialog.
void PadWebView::showScriptDialog(WebKitScriptDialog* dialog) {
    PageDialogKind kind = PageDialogKind::alert;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        kind = PageDialogKind::alert;
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        kind = PageDialogKind::confirm;
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        kind = PageDialogKind::prompt;
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        kind = PageDialogKind::beforeUnload;
        break;
    }
    const char* message = webkit_script_dialog_get_message(dialog);
    std::optional<std::string> defaultText;
    // The default text may be asked for only on a prompt; the other kinds have none.
    if (kind == PageDialogKind::prompt) defaultText = nonEmpty(webkit_script_dialog_prompt_get_default_text(dialog));
    const PageDialogContent content = scriptDialogContent(kind, padTitle(), message ? message : "", defaultText);
    const Glib::RefPtr<Gdk::Pixbuf> icon =
        content.workspaceIcon ? env_.prompts.workspaceIcon(padID_) : Glib::RefPtr<Gdk::Pixbuf>();

    // The engine waits for the answer; the dialog is held until it comes, whatever happens to this view.
    webkit_script_dialog_ref(dialog);
    env_.dialogs.present(content, icon, parentWindow(), [dialog, kind](const PageDialogPresenter::Reply& reply) {
        if (kind == PageDialogKind::confirm || kind == PageDialogKind::beforeUnload)
            webkit_script_dialog_confirm_set_confirmed(dialog, reply.accepted);
        // A cancelled prompt answers the empty text; left unset the page would read null.
        if (kind == PageDialogKind::prompt)
            webkit_script_dialog_prompt_set_text(dialog, reply.accepted ? reply.text.c_str() : "");
        // Closing lets the page continue and comes after the answer has been set. The unref pairs
        // with the ref above, so the reply must run exactly once. The callback captures no this
        // and works after the view is gone.
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
    });
}

// Maps the engine's scheme to our own and follows the policy for it: cancel, continue without a
// credential, choose a client certificate, or ask the user. The first three are answered before
// returning, the last when the dialog is closed.
void PadWebView::handleAuthenticationChallenge(WebKitAuthenticationRequest* request) {
    AuthenticationScheme scheme = AuthenticationScheme::other;
    switch (webkit_authentication_request_get_scheme(request)) {
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
        scheme = AuthenticationScheme::basic;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
        scheme = AuthenticationScheme::digest;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
        scheme = AuthenticationScheme::clientCertificate;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED:
        scheme = AuthenticationScheme::clientCertificatePin;
        break;
    case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED:
        scheme = AuthenticationScheme::serverTrust;
        break;
    default:
        break;
    }
    const char* host = webkit_authentication_request_get_host(request);
    switch (authenticationAnswerFor(scheme)) {
    case AuthenticationAnswer::cancel:
        webkit_authentication_request_cancel(request);
        return;
    case AuthenticationAnswer::continueWithout:
        webkit_authentication_request_authenticate(request, nullptr);
        return;
    case AuthenticationAnswer::clientCertificate: {
        // The engine gives no list of acceptable names.
        const auto identities = env_.identities.identitiesFor(host ? host : "");
        std::vector<std::optional<std::string>> certificates;
        // One entry per identity, in the same order, so the position found below is valid in
        // identities as well.
        for (const auto& identity : identities)
            certificates.push_back(encodedCertificate(identity.get()));
        const auto found = findClientIdentity(certificates, std::nullopt);
        // With no matching identity the credential stays null and the request continues without a
        // certificate. The server then decides what to do.
        WebKitCredential* credential = found ? webkit_credential_new_for_certificate(
                                                   identities[*found].get(), WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION)
                                             : nullptr;
        webkit_authentication_request_authenticate(request, credential);
        if (credential) webkit_credential_free(credential);
        return;
    }
    case AuthenticationAnswer::askCredentials:
        break;
    }

    std::optional<std::string> user, password;
    // A credential the engine proposes is used only to fill in the dialog, not sent by itself. Its
    // texts are copied before it is freed.
    if (WebKitCredential* proposed = webkit_authentication_request_get_proposed_credential(request)) {
        user = nonEmpty(webkit_credential_get_username(proposed));
        if (webkit_credential_has_password(proposed)) password = nonEmpty(webkit_credential_get_password(proposed));
        webkit_credential_free(proposed);
    }
    const PageDialogContent content = credentialDialogContent(
        padTitle(), host ? host : "", webkit_authentication_request_is_for_proxy(request), user, password);
    // The dialog may outlast this object, so the request and the engine view are each referenced
    // here and released at the end of the reply. The callback uses the view through its own
    // pointer and not through this.
    g_object_ref(request);
    g_object_ref(view_);
    WebKitWebView* view = view_;
    env_.dialogs.present(content, {}, parentWindow(), [request, view](const PageDialogPresenter::Reply& reply) {
        if (reply.accepted) {
            // Kept until the program quits, never written anywhere.
            WebKitCredential* credential = webkit_credential_new(reply.text.c_str(), reply.password.c_str(),
                                                                 WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
            webkit_authentication_request_authenticate(request, credential);
            webkit_credential_free(credential);
        } else {
            webkit_authentication_request_cancel(request);
            // After a refused login the page is not loaded any further.
            webkit_web_view_stop_loading(view);
        }
        g_object_unref(request);
        g_object_unref(view);
    });
}

} // namespace tav
