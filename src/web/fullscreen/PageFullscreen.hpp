#pragma once
// Element full screen for one pad's view: the pads make way while an element plays in a window of its own
// (FullscreenHostWindow), and come back when it leaves. The engine allows it only in main pads while the
// global switch is on.
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace tav {

class FullscreenHostWindow;
class WebPadHost;

class PageFullscreen {
  public:
    // `home`: where the view goes back to when the element leaves full screen.
    PageFullscreen(WebKitWebView* view, GtkWidget* home, WebPadHost& host, const std::string& padID);
    ~PageFullscreen();
    PageFullscreen(const PageFullscreen&) = delete;
    PageFullscreen& operator=(const PageFullscreen&) = delete;

    bool inFullscreen() const { return inFullscreen_; }
    // The view sits in the full-screen window, which belongs to no pad.
    bool holdsView() const;
    // The view goes back into its pad, and no element enters full screen after this.
    void stop();

  private:
    struct Signals;
    void enter();

    WebKitWebView* view_;
    GtkWidget* home_;
    WebPadHost& host_;
    const std::string& padID_;
    bool inFullscreen_ = false;
    std::unique_ptr<FullscreenHostWindow> window_;
};

} // namespace tav
