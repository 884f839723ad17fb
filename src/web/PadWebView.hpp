#pragma once
// The content of a web pad: an engine view with its own settings, the pad's page scripts and message
// handlers, the recipe's navigation rules, load tracking for the pad controller, page icons and a find bar.
#include "pads/PadContent.hpp"
#include "web/NewWindowPolicy.hpp"
#include "web/PadWebViewDataStores.hpp"
#include "web/PageContextMenu.hpp"
#include "web/PageZoom.hpp"
#include "web/WebPadServices.hpp"
#include "web/WebProcessRecovery.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitPermissionRequest WebKitPermissionRequest;
typedef struct _WebKitFileChooserRequest WebKitFileChooserRequest;
typedef struct _GCancellable GCancellable;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;
typedef struct _WebKitPrintOperation WebKitPrintOperation;
typedef struct _WebKitContextMenu WebKitContextMenu;

namespace tav {

class FullscreenHostWindow;
class IndexPadDragWatch;
class PadFindBar;
class WebNotifier;

class PadWebView : public PadContent {
  public:
    // A top-level view: it builds its own settings, store choice, page scripts and handlers. A pad id the
    // store does not hold still gets a view, but one that answers the page with nothing.
    PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID);
    // A child view for a page's new window: it shares its opener's website data, page scripts and message
    // handlers, and its notifications count as its opener's.
    PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID, PadWebView& opener);
    ~PadWebView() override;
    PadWebView(const PadWebView&) = delete;
    PadWebView& operator=(const PadWebView&) = delete;

    // The pad view an engine view belongs to, while it is alive.
    static PadWebView* fromEngineView(WebKitWebView* view);

    const std::string& padID() const { return padID_; }
    bool isIndexPad() const { return isIndexPad_; }
    bool isChild() const { return isChild_; }
    bool closed() const { return closed_; }
    WebKitWebView* engineView() const { return view_; }
    // A number that tells this view apart from every other of the process.
    std::int64_t hash() const { return hash_; }
    GtkWidget* rootWidget() const { return overlay_; }

    // One-shot: the next link navigation that passes the scheme filter, or the next provisional load with
    // an address, goes to the default browser instead.
    bool justRequestOpenInExternalBrowser = false;

    // PadContent
    Gtk::Widget* widget() override;
    std::optional<std::string> padURL() const override;
    const WebRecords& records() const { return env_.records; }
    std::optional<std::string> padTitle() const override;
    bool padIsResponsive() const override;
    bool padInFullscreen() const override { return inFullscreen_; }
    bool padCanGoBack() const override;
    bool padCanGoForward() const override;
    void setUserAgent(const std::string& userAgent) override;
    void load(const std::string& url) override;
    void reload() override;
    void goBack() override;
    void goForward() override;
    // First call: lets the page run its own close handling; the teardown follows when that completes.
    // Safe to call again, and the destructor tears down whatever is left.
    void closeContent() override;
    void setMuted(bool muted) override;
    void setZoom(double zoom) override;
    void injectIndexPagePrefs(const std::string& extraScript) override;
    void injectPadIdentity() override;
    void updateTheme() override {}
    void goToOldestHistoryItem() override;
    void notificationClicked(std::uint64_t id, bool isShim) override;
    bool performKeyEquivalent(const PadKeyEvent& event) override;
    bool pageSeesKeysFirst() const override { return true; }
    bool focusInEditableContent() const override { return *editableFocus_; }

    void requestNotificationPermission() override;
    void reloadFromOrigin();
    // The print dialog for the page, or for the engine's operation when the page asked; one at a time. The
    // pads stay in while it is open.
    void printPage(WebKitPrintOperation* operation = nullptr);
    // One step in or out, or back to 1.0; stored and applied through the pad's controller.
    void zoom(ZoomStep how);
    bool isPrintDialogOpen() const { return *printing_; }
    // The workspace's main pad loads its home page; only from a main pad's own window, never on the index page.
    void goHome();
    // The page of the workspace's main pad in the default browser, also from a sub pad.
    void openCurrPageInExternalBrowser();
    // This view's own address on the clipboard; a local file's as its path.
    void copyCurrentURL();
    // The link the context menu was opened on, in the default browser by way of the new-window rules.
    void openInExternalBrowser();
    // Set while the context menu shows the link items.
    bool linkContextMenuOpen = false;

    // Menu item tags: 1 show, 2 next, 3 previous, 7 use the selection, 11 hide; others do nothing.
    void performFindPanelAction(int tag);
    bool isFindBarVisible() const;

  private:
    struct HandlerBinding;
    friend struct PadWebViewSignals;

    void init(PadWebView* opener);
    GtkWidget* createPadForNewWindow(void* navigationAction);
    // The new-window rules for an address; the pad's view when a pad opened for it.
    PadWebView* openNewWindow(const std::optional<std::string>& address, bool byUserClick);
    void extendContextMenu(WebKitContextMenu* menu, const std::optional<std::string>& link);
    void runMenuCommand(PageMenuCommand command);
    // Element full screen: the pads make way while an element plays in a window of its own.
    bool enterFullscreen();
    void leaveFullscreen();
    void awaitWindowFeatures(const std::string& openerPadID);
    void readyToShow();
    // The notifier that takes this view's page notifications: its own, or for a child its opener's.
    WebNotifier* notificationTarget() const;

    void setUpRegistered(const WebPadInfo& info, const PadRecipePtr& recipe);
    void installUserScripts(const WebPadInfo& info, const PadRecipe& recipe, const WebWorkspacePrefs& prefs);
    void registerHandlers(const std::optional<std::string>& recipeID);
    void teardown();
    void evaluate(const std::string& script);

    bool decidePolicy(void* decision, int type);
    void loadStarted();
    // With the one-shot flag set, the first real address the view shows goes to the browser and the pad closes;
    // true when it did.
    bool handOverToBrowser();
    void loadCommitted();
    void loadFinished();
    void loadFailed(int event, const std::string& errorDomain, int code, const std::string& failingURI,
                    const std::string& reason);
    void showLoadError(const std::string& address, const std::string& reason);
    void showStatusPage(const std::string& address, const std::string& html);
    void faviconChanged();
    void addressChanged();
    void pageAskedToClose();
    // The page's web process died: it counts as unresponsive and is brought back, at once or after a pause.
    void webProcessEnded(WebProcessEnd end);
    void bringBack();
    // Modal questions: the page's boxes and leave-page question, and the engine's authentication requests.
    void showScriptDialog(WebKitScriptDialog* dialog);
    void handleAuthenticationChallenge(WebKitAuthenticationRequest* request);
    GtkWindow* parentWindow() const;
    void scriptMessage(const std::string& name, const std::string& body);
    int backListLength() const;
    void recordIcon(const std::string& icon);
    // Location, camera and microphone, screen and device requests; false for any other kind.
    bool routePermission(WebKitPermissionRequest* request);
    // One panel at a time; a request made while one is open is dropped, which the engine takes as cancelled.
    void runOpenPanel(WebKitFileChooserRequest* request);

    WebPadEnvironment env_;
    std::string padID_;
    std::string domainID_;
    bool registered_ = false;
    bool isIndexPad_ = false;
    bool isChild_ = false;
    bool closed_ = false;
    bool openPanelShown_ = false;
    bool tornDown_ = false;
    bool loadFailed_ = false;
    // A page of the site itself has committed and is what the view shows; until then (or while the error page
    // shows) a failed load has nothing to keep and shows why instead.
    bool pageShown_ = false;
    bool errorPageRequested_ = false;
    bool loadingErrorPage_ = false;
    std::string errorPageAddress_;
    bool inFullscreen_ = false;
    bool iconRestorePending_ = false;
    // What the page asked of its new window, read as the engine hands it over and applied once it shows the
    // window; the opener's screen places it.
    std::optional<WindowFeatures> requestedWindow_;
    std::string openerPadID_;
    // A window has opened since the user last clicked or typed in the view: one gesture, one window.
    bool gestureSpent_ = false;
    // The web process died and the page has not been loaded again since.
    bool processEnded_ = false;
    WebProcessRecovery recovery_;
    unsigned bringBackSource_ = 0;
    std::map<int, std::string> iconCache_;

    WebContextPtr context_;
    WebKitUserContentManager* ucm_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    std::unique_ptr<PadFindBar> findBar_;
    std::unique_ptr<FullscreenHostWindow> fullscreen_;
    std::unique_ptr<IndexPadDragWatch> dragWatch_;
    // The link under the pointer when the context menu opened.
    std::optional<std::string> contextMenuLink_;
    std::unique_ptr<WebNotifier> notifier_;
    std::int64_t hash_;
    std::vector<std::unique_ptr<HandlerBinding>> handlers_;
    // Shared with the dialog's answer, which may come after the view is gone.
    std::shared_ptr<bool> printing_ = std::make_shared<bool>(false);
    // Told by the page; shared with the windows it opened, whose pages speak through its handlers, and only the
    // page with the keyboard speaks last.
    std::shared_ptr<bool> editableFocus_ = std::make_shared<bool>(false);
    // Expires with the view: a permission answered later is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tav
