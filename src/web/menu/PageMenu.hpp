#pragma once
// The context menu of one pad's view: the engine's menu laid out again with the program's items (open the
// link or the page outside, zoom, copy the address), which PageContextMenu decides and EngineContextMenu
// builds. The index page keeps the engine's menu.
#include "web/menu/PageContextMenu.hpp"
#include "web/zoom/PageZoom.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitContextMenu WebKitContextMenu;

namespace tav {

class WebRecords;

class PageMenu {
  public:
    // What the view does for the program's items.
    struct Commands {
        std::function<void()> openLinkInExternalBrowser;
        std::function<void(ZoomStep how)> zoom;
        std::function<void()> openPageInExternalBrowser;
        std::function<void()> copyURL;
    };

    PageMenu(WebKitWebView* view, const WebRecords& records, const std::string& padID, Commands commands);
    ~PageMenu();
    PageMenu(const PageMenu&) = delete;
    PageMenu& operator=(const PageMenu&) = delete;

    // Set while the menu shows the link items.
    bool linkMenuOpen() const { return linkMenuOpen_; }
    // The link under the pointer when the menu opened.
    const std::optional<std::string>& link() const { return link_; }
    // The address on the clipboard; a local file's as its path.
    static void copyAddress(const std::string& address);
    void disconnect();

  private:
    struct Signals;
    void extend(WebKitContextMenu* menu, const std::optional<std::string>& link);
    void run(PageMenuCommand command);

    WebKitWebView* view_;
    const WebRecords& records_;
    const std::string& padID_;
    Commands commands_;
    bool linkMenuOpen_ = false;
    std::optional<std::string> link_;
    // An item chosen once this handler is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tav
