#pragma once
// The content of a web pad: the adapter between the pad and its engine view (PadEngineView, made by the view's
// chain with the context, settings and page scripts it shares with the views of its web process). Each feature
// of the page is a handler in its own folder that connects to the engine view itself and owns its state:
// loading (load and status pages), policy (navigations and new windows), dialogs (page boxes, authentication,
// the file panel), permissions, print, find, zoom, fullscreen, icons, menu, notifications and the index page's
// drops. The features stand on the engine folder (the contexts, settings and scripts every view is made from,
// and the services they are handed); this folder alone puts them together.
#include "pads/PadContent.hpp"
#include "platform/GOwned.hpp"
#include "platform/LifeToken.hpp"
#include "web/engine/PadViewRegistry.hpp"
#include "web/engine/WebPadServices.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;

namespace tav {

class IndexPadDragWatch;
class PadEngineView;
class PadFindBar;
class PageStoppedNotice;
class PageDialogHandler;
class PageFilePanel;
class PageFullscreen;
class PageIcons;
class PageNewWindows;
class PageLoadState;
class PageMenu;
class PageNavigation;
class PageNotifications;
class PagePermissionRequests;
class PagePrinting;

class PadWebView : public PadContent, public RegisteredPad {
  public:
    // A top-level view: it makes its chain, with the store choice, page scripts and handlers. A pad id the
    // store does not hold still gets a view, but one that answers the page with nothing.
    PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID);
    // A child view for a page's new window: it joins its opener's chain, and so shares its website data, web
    // process, page scripts and message handlers; its messages, notifications and key answers count as its own,
    // also once the opener is gone.
    PadWebView(WebPadEnvironment environment, std::string padID, std::string domainID, PadWebView& opener);
    ~PadWebView() override;
    PadWebView(const PadWebView&) = delete;
    PadWebView& operator=(const PadWebView&) = delete;

    const std::string& padID() const override { return padID_; }
    bool isIndexPad() const { return isIndexPad_; }
    bool isChild() const { return isChild_; }
    bool closed() const { return closed_; }
    WebKitWebView* engineView() const;
    // A number that tells this view apart from every other of the process.
    std::int64_t hash() const { return hash_; }
    GtkWidget* rootWidget() const { return overlay_.get(); }

    // The feature handlers the pad's menus and keys reach; the menu and the new-window rules only for a view
    // with a pad record.
    PadFindBar& findBar() const { return *findBar_; }
    PageMenu* menu() const { return menu_.get(); }
    PageNewWindows& newWindows() const { return *newWindows_; }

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
    bool focusInEditableContent() const override;
    void requestNotificationPermission() override;
    void watchTitle(std::function<void()> changed) override { titleWatch_ = std::move(changed); }

    void reloadFromOrigin();
    // The workspace's main pad loads its home page; only from a main pad's own window, never on the index page.
    void goHome();

  private:
    friend struct PadWebViewSignals;

    void init(PadWebView* opener);
    void setUpRegistered(const WebPadInfo& info, const PadRecipePtr& recipe);
    bool tornDown() const;
    void teardown();

    void loadFinished();
    // The view's documents learn the token their messages carry.
    void tellMessageToken();
    void addressChanged();
    void pageAskedToClose();
    // A key the page left unhandled; true when it was an editing command.
    bool editingKey(const GdkEventKey& event);

    WebPadEnvironment env_;
    std::string padID_;
    std::string domainID_;
    bool registered_ = false;
    bool isIndexPad_ = false;
    bool isChild_ = false;
    bool closed_ = false;
    std::function<void()> titleWatch_;

    std::int64_t hash_;
    std::unique_ptr<PadEngineView> engine_;
    GRef<GtkWidget> overlay_;
    std::unique_ptr<PadFindBar> findBar_;
    std::unique_ptr<PageStoppedNotice> stoppedNotice_;
    // Declared after the engine view, so each handler lets go of it before it goes.
    std::unique_ptr<PageLoadState> loading_;
    std::unique_ptr<PagePrinting> printing_;
    std::unique_ptr<PageNotifications> notifications_;
    std::unique_ptr<PageDialogHandler> dialogs_;
    std::unique_ptr<PagePermissionRequests> permissions_;
    std::unique_ptr<PageNewWindows> newWindows_;
    std::unique_ptr<PageNavigation> navigation_;
    std::unique_ptr<PageIcons> icons_;
    std::unique_ptr<PageFilePanel> filePanel_;
    std::unique_ptr<PageMenu> menu_;
    std::unique_ptr<PageFullscreen> fullscreen_;
    std::unique_ptr<IndexPadDragWatch> dragWatch_;
    // Expires with the view: a permission answered later is dropped.
    LifeToken alive_;
};

} // namespace tav
