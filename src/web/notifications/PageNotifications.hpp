#pragma once
// The notifications of one pad's pages: the engine's (from the page or its service worker) go to the
// WebNotifier of the top-level pad, which a window the page opened shares; the page's own script shim posts
// through the page messages. The folder holds the notifier, the shim's reading and which sites may notify.
#include <cstdint>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class WebNotifier;
struct WebPadEnvironment;

class PageNotifications {
  public:
    // A top-level view: its own notifier, when the program takes notifications.
    PageNotifications(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                      std::int64_t viewHash);
    // A window a page opened: its notifications count as its opener's, while the opener is up.
    PageNotifications(WebKitWebView* view, const PageNotifications& opener);
    ~PageNotifications();
    PageNotifications(const PageNotifications&) = delete;
    PageNotifications& operator=(const PageNotifications&) = delete;

    // A click on a notification this view's own notifier kept.
    void clicked(std::uint64_t id);
    // Its kept notifications go with it: a click on one of a closed pad's has no page to reach.
    void stop();

  private:
    static int show(WebKitWebView* view, void* notification, PageNotifications* self);

    WebKitWebView* view_;
    bool own_;
    // Shared with the windows the page opened; emptied when the top-level view stops.
    std::shared_ptr<std::unique_ptr<WebNotifier>> notifier_;
};

} // namespace tav
