#pragma once
// Where one pad's view stands with its loads: whether the page of the site itself is shown, whether the
// current load failed, and the page that tells why when a load failed with nothing to keep showing. A page whose
// web process died, or that the program makes while it comes back after a crash, loads after a pause
// (WebProcessRecovery), which the view tells in a notice of its own. The pad's controller hears of a failed load
// through the host; everything else goes to the view through its events.
#include <functional>
#include <optional>
#include <string>

#include "web/loading/WebProcessRecovery.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class WebPadHost;

class PageLoadState {
  public:
    struct Events {
        // A load of a registered view started that is not the status page.
        std::function<void()> started;
        std::function<void()> committed;
        // A page of the site itself loaded: not failed, not the status page.
        std::function<void()> finished;
        // Loads an address in the view again, as the pad's own load does.
        std::function<void(const std::string& address)> load;
        // The page waits this pause before it is loaded, unless the pad loads it first; the next commit ends the
        // wait.
        std::function<void(const std::string& address, const std::string& reason, int pauseSeconds)> stopped;
        // A load failed before it showed anything: true = it is being loaded again, so the failure is not told.
        std::function<bool(const std::string& address, const std::string& errorDomain, int code)> loadingAgain;
    };

    // A view without a pad record keeps the engine's defaults: no status pages, no recovery.
    PageLoadState(WebKitWebView* view, WebPadHost& host, PagesAfterRestart& restart, const std::string& padID,
                  bool registered, Events events);
    ~PageLoadState();
    PageLoadState(const PageLoadState&) = delete;
    PageLoadState& operator=(const PageLoadState&) = delete;

    // A new load the pad asked for: a status page asked before is no longer awaited.
    void willLoad() { errorPageRequested_ = false; }
    // While the status page stands for a page that never showed, that page is what a reload loads.
    std::optional<std::string> addressToRetry() const;
    // True while the load must wait: the page then loads the address itself once it may.
    bool holdsLoad(const std::string& address);
    // The page's web process died and the page may be loaded again now.
    bool dueToComeBack() const;
    bool loadingStatusPage() const { return loadingErrorPage_; }
    // No signal is taken and nothing is brought back after this.
    void stop();

  private:
    struct Signals;

    void loadStarted();
    void loadFailed(int event, const std::string& errorDomain, int code, const std::string& failingURI,
                    const std::string& reason);
    void showStatusPage(const std::string& address, const std::string& html);
    // The page's web process died: it is brought back after a pause, and counts as unresponsive once it may be.
    void webProcessEnded(WebProcessEnd end);
    // The page at `address` loads at `until`, or sooner when asked and allowed.
    void waitToLoad(const std::string& address, const std::string& reason, double now, double until);
    void bringBackAt(double now, double at);
    void cancelBringBack();

    WebKitWebView* view_;
    WebPadHost& host_;
    PagesAfterRestart& restart_;
    const std::string& padID_;
    bool registered_;
    Events events_;
    bool loadFailed_ = false;
    // A page of the site itself has committed and is what the view shows; until then (or while the status page
    // shows) a failed load has nothing to keep and shows why instead.
    bool pageShown_ = false;
    bool errorPageRequested_ = false;
    bool loadingErrorPage_ = false;
    std::string errorPageAddress_;
    // A load was asked of the view: a later one is no first load the program's restart holds.
    bool loadAsked_ = false;
    WebProcessRecovery recovery_;
    unsigned bringBackSource_ = 0;
    double bringBackTime_ = 0;
};

} // namespace tav
