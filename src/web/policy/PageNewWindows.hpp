#pragma once
// The windows a page of one pad opens: one per click or key press, each decided by NewWindowPolicy (a sub
// pad, a pad that catches the address for the browser, the browser itself, or the opener), the pad opened and
// its content set up while the engine waits for the new view, and the frame the page asked for, applied once
// the engine shows it. It also holds the view's one-shot "open outside" the navigation rules read.
#include "pads/PadContent.hpp"
#include "platform/LifeToken.hpp"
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
    // `makeChild`: content for a pad opened for the page's new window, sharing this view's engine set-up.
    // `opener`: the handler of the view whose page asked for this one, if any. A view without a pad record
    // takes no new-window requests of its own.
    PageNewWindows(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID, bool registered,
                   PadContentMaker makeChild, PageNewWindows* opener);
    ~PageNewWindows();
    PageNewWindows(const PageNewWindows&) = delete;
    PageNewWindows& operator=(const PageNewWindows&) = delete;

    // The link in the default browser by way of the new-window rules, as the engine's own link item would ask.
    void openOutside(const std::string& link);
    // One-shot: the next link navigation that passes the scheme filter, or the next provisional load with
    // an address, goes to the default browser instead.
    bool& openInBrowserFlag() { return openInBrowser_; }
    void disconnect();

  private:
    struct Signals;
    // A pad the rules open for a new window.
    struct NewPad {
        NewWindowAction action;
        std::string recipeID;
        std::string address;
        std::optional<Rect> frame;
    };
    struct Opened {
        WebKitWebView* view;
        PadContent* content;
    };

    // The new-window rules for an address: what goes outside or into the opener happens here; the pad to
    // open, if any, is returned.
    std::optional<NewPad> decide(const std::optional<std::string>& address, bool byUserClick);
    // The pad the rules opened for an address, set up while the engine waits for its view: that view and the
    // pad's content, or none.
    std::optional<Opened> open(const std::optional<std::string>& address, bool byUserClick);
    // This view was made for a page's new window: the frame the page asked for is read as soon as the engine
    // wrote it and applied when the view shows, on the opener's screen.
    void awaitWindowFeatures(const std::string& openerPadID);

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    PadContentMaker makeChild_;
    bool openInBrowser_ = false;
    // Set by the handler of the view being made for this page's new window, while it is made.
    PageNewWindows* opened_ = nullptr;
    // A window has opened since the user last clicked or typed in the view: one gesture, one window.
    bool gestureSpent_ = false;
    std::optional<WindowFeatures> requestedWindow_;
    std::string openerPadID_;
    LifeToken alive_;
};

} // namespace tav
