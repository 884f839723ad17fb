#pragma once
// The content of a web pad: an engine view with its own settings, the pad's page scripts and message
// handlers, page icons and new windows. Each other feature of the page is a handler in its own folder that
// connects to the engine view itself and owns its state: loading (load and status pages), policy
// (navigations), dialogs (page boxes, authentication, the file panel), permissions, print, find, zoom,
// fullscreen, menu and notifications. The engine folder holds this adapter with the contexts, settings and
// scripts every view is made from.
#include "pads/PadContent.hpp"
#include "platform/GOwned.hpp"
#include "web/engine/PadViewRegistry.hpp"
#include "web/engine/WebContextPtr.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/menu/PageContextMenu.hpp"
#include "web/zoom/PageZoom.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _GCancellable GCancellable;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitPrintOperation WebKitPrintOperation;

namespace tav {

class IndexPadDragWatch;
class PadFindBar;
class PageDialogHandler;
class PageFilePanel;
class PageFullscreen;
class PageIcons;
class PageMessageBridge;
class PageNewWindows;
class PageLoadState;
class PageMenu;
class PageNavigation;
class PageNotifications;
class PagePermissionRequests;
class PagePrinting;

class PadWebView : public PadContent, public RegisteredPad {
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

    const std::string& padID() const override { return padID_; }
    bool isIndexPad() const { return isIndexPad_; }
    bool isChild() const { return isChild_; }
    bool closed() const { return closed_; }
    WebKitWebView* engineView() const { return view_.get(); }
    // A number that tells this view apart from every other of the process.
    std::int64_t hash() const { return hash_; }
    GtkWidget* rootWidget() const { return overlay_.get(); }

    // One-shot: the next link navigation that passes the scheme filter, or the next provisional load with
    // an address, goes to the default browser instead.
    bool justRequestOpenInExternalBrowser = false;

    // PadContent
    Gtk::Widget* widget() override;
    std::optional<std::string> padURL() const override;
    const WebRecords& records() const override { return env_.records; }
    std::optional<std::string> padTitle() const override;
    bool padIsResponsive() const override;
    bool padInFullscreen() const override;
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
    bool isPrintDialogOpen() const;
    // The workspace's main pad loads its home page; only from a main pad's own window, never on the index page.
    void goHome();
    // The page of the workspace's main pad in the default browser, also from a sub pad.
    void openCurrPageInExternalBrowser();
    // This view's own address on the clipboard; a local file's as its path.
    void copyCurrentURL();
    // The link the context menu was opened on, in the default browser by way of the new-window rules.
    void openInExternalBrowser();
    // Set while the context menu shows the link items.
    bool linkContextMenuOpen() const;

    // Menu item tags: 1 show, 2 next, 3 previous, 7 use the selection, 11 hide; others do nothing.
    void performFindPanelAction(int tag);
    bool isFindBarVisible() const;

  private:
    friend struct PadWebViewSignals;

    void init(PadWebView* opener);
    // The new-window rules for an address; the pad's view when a pad opened for it.
    PadWebView* openNewWindow(const std::optional<std::string>& address, bool byUserClick);
    void setUpRegistered(const WebPadInfo& info, const PadRecipePtr& recipe);
    void teardown();
    void evaluate(const std::string& script);

    void loadFinished();
    void addressChanged();
    void pageAskedToClose();

    WebPadEnvironment env_;
    std::string padID_;
    std::string domainID_;
    bool registered_ = false;
    bool isIndexPad_ = false;
    bool isChild_ = false;
    bool closed_ = false;
    bool tornDown_ = false;

    WebContextPtr context_;
    GRef<WebKitUserContentManager> ucm_;
    GRef<WebKitSettings> settings_;
    GRef<WebKitWebView> view_;
    GRef<GtkWidget> overlay_;
    GRef<GCancellable> cancellable_;
    std::int64_t hash_;
    std::unique_ptr<PadFindBar> findBar_;
    // Declared after the engine view, so each handler lets go of it before it goes.
    std::unique_ptr<PageLoadState> loading_;
    std::unique_ptr<PagePrinting> printing_;
    std::unique_ptr<PageNotifications> notifications_;
    std::unique_ptr<PageDialogHandler> dialogs_;
    std::unique_ptr<PagePermissionRequests> permissions_;
    std::unique_ptr<PageNavigation> navigation_;
    std::unique_ptr<PageIcons> icons_;
    std::unique_ptr<PageNewWindows> newWindows_;
    std::unique_ptr<PageMessageBridge> messages_;
    std::unique_ptr<PageFilePanel> filePanel_;
    std::unique_ptr<PageMenu> menu_;
    std::unique_ptr<PageFullscreen> fullscreen_;
    std::unique_ptr<IndexPadDragWatch> dragWatch_;
    // Told by the page; shared with the windows it opened, whose pages speak through its handlers, and only the
    // page with the keyboard speaks last.
    std::shared_ptr<bool> editableFocus_ = std::make_shared<bool>(false);
    // Expires with the view: a permission answered later is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tav
