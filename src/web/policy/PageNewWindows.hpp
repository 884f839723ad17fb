#pragma once
// The windows a page of one pad opens: one per click or key press, each decided by NewWindowPolicy (a sub
// pad, a pad that catches the address for the browser, the browser itself, or the opener), and the frame the
// page asked for, applied once the engine shows the new view.
#include "web/engine/WebPadServices.hpp"
#include "web/policy/NewWindowPolicy.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class PageNewWindows {
  public:
    // A pad the rules open for a new window.
    struct NewPad {
        NewWindowAction action;
        std::string recipeID;
        std::string address;
        std::optional<Rect> frame;
    };
    // Opens a pad's view for the page's new window; its engine view, or null when none opened.
    using OpenWindow = std::function<WebKitWebView*(const std::optional<std::string>& address, bool byUserClick)>;

    // `openInBrowserFlag`: the view's one-shot "open outside", read and consumed by the rules.
    PageNewWindows(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID, bool& openInBrowserFlag,
                   OpenWindow openWindow);
    ~PageNewWindows();
    PageNewWindows(const PageNewWindows&) = delete;
    PageNewWindows& operator=(const PageNewWindows&) = delete;

    // The new-window rules for an address: what goes outside or into the opener happens here; the pad to
    // open, if any, is returned.
    std::optional<NewPad> decide(const std::optional<std::string>& address, bool byUserClick);
    // This view was made for a page's new window: the frame the page asked for is read as soon as the engine
    // wrote it and applied when the view shows, on the opener's screen.
    void awaitWindowFeatures(const std::string& openerPadID);
    void disconnect();

  private:
    struct Signals;

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    bool& openInBrowserFlag_;
    OpenWindow openWindow_;
    // A window has opened since the user last clicked or typed in the view: one gesture, one window.
    bool gestureSpent_ = false;
    std::optional<WindowFeatures> requestedWindow_;
    std::string openerPadID_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tav
