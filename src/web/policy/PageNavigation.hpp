#pragma once
// Carries out the navigation rules for one pad's view: the engine's navigation and response decisions go
// through NavigationPolicy, and what it decides happens here (load here, open outside, open a sub pad,
// download). The folder holds the rules for navigations and new windows and the opener that hands an
// address to the system.
#include "web/engine/WebPadServices.hpp"

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

class PageNavigation {
  public:
    // `openInBrowserFlag`: the view's one-shot "open outside", read and consumed here. `restoreIcon`: the
    // navigation goes back or forward, and the icon of the depth it reaches is restored once it commits.
    PageNavigation(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                   WebKitWebContext* context, bool& openInBrowserFlag, std::function<void()> restoreIcon);
    ~PageNavigation();
    PageNavigation(const PageNavigation&) = delete;
    PageNavigation& operator=(const PageNavigation&) = delete;

    // With the one-shot flag set, the first real address the view shows goes to the browser and the pad closes;
    // true when it did.
    bool handOverToBrowser();
    void disconnect();

  private:
    static int decidePolicy(WebKitWebView*, void* decision, int type, PageNavigation* self);
    void decideResponse(void* decision);
    void decideNavigation(void* decision, int type);

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    WebKitWebContext* context_;
    bool& openInBrowserFlag_;
    std::function<void()> restoreIcon_;
};

} // namespace tav
