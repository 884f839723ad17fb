#pragma once
// The context menu of one pad's view: the engine's menu laid out again with the program's items (open the
// link or the page outside, zoom, copy the address), which PageContextMenu decides and EngineContextMenu
// builds, and which run here. The index page keeps the engine's menu.
#include "platform/LifeToken.hpp"
#include "web/menu/PageContextMenu.hpp"
#include "web/zoom/PageZoom.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitContextMenu WebKitContextMenu;

namespace tav {

struct WebPadEnvironment;

class PageMenu {
  public:
    // `openLinkOutside`: the link in the default browser by way of the new-window rules.
    PageMenu(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
             std::function<void(const std::string& link)> openLinkOutside);
    ~PageMenu();
    PageMenu(const PageMenu&) = delete;
    PageMenu& operator=(const PageMenu&) = delete;

    // Set while the menu shows the link items.
    bool linkMenuOpen() const { return linkMenuOpen_; }
    // The link under the pointer when the menu opened.
    const std::optional<std::string>& link() const { return link_; }
    // The view's own address on the clipboard; a local file's as its path.
    void copyURL();
    // No item runs after this, also from a menu still open.
    void disconnect();

  private:
    struct Signals;
    void extend(WebKitContextMenu* menu, const std::optional<std::string>& link);
    void run(PageMenuCommand command);

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    std::function<void(const std::string& link)> openLinkOutside_;
    bool linkMenuOpen_ = false;
    std::optional<std::string> link_;
    // An item chosen once this handler is gone does nothing.
    LifeToken alive_;
};

} // namespace tav
