#pragma once
// The file panel a page opens for its file input: one at a time, not modal, and the pads stay in while it
// is open. A request made while one is open is dropped, which the engine takes as cancelled.
#include "platform/LifeToken.hpp"
#include <functional>
#include <memory>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFileChooserRequest WebKitFileChooserRequest;

namespace tav {

class PagePermissions;

class PageFilePanel {
  public:
    // The permissions keep the pads in while a panel is open. `viewClosed`: an answer that comes once the pad
    // closed is dropped.
    PageFilePanel(WebKitWebView* view, PagePermissions& permissions, std::function<bool()> viewClosed);
    ~PageFilePanel();
    PageFilePanel(const PageFilePanel&) = delete;
    PageFilePanel& operator=(const PageFilePanel&) = delete;

    void disconnect();

  private:
    struct Pending;
    static int runFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, PageFilePanel* self);
    void open(WebKitFileChooserRequest* request);

    WebKitWebView* view_;
    PagePermissions& permissions_;
    std::function<bool()> viewClosed_;
    bool shown_ = false;
    // Expires with this handler: a panel answered later leaves the request to be cancelled.
    LifeToken alive_;
};

} // namespace tav
