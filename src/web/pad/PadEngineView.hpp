#pragma once
// The engine objects of one pad's view and how they are made: the context its website data is kept in, the
// content manager with the pad's page scripts and message handlers, its own settings, and the engine view
// built from them. A top-level view chooses its store and installs the scripts; a view made for a page's new
// window shares its opener's context, scripts and handlers. Scripts run here are dropped once the view went.
#include "platform/GOwned.hpp"
#include "web/engine/PageScriptRunner.hpp"
#include "web/engine/WebContextPtr.hpp"
#include "web/engine/WebPadRecords.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;
typedef struct _JSCValue JSCValue;

namespace tav {

class CompositingChain;
class RegisteredPad;
class WebRecords;

class PadEngineView final : public PageScriptRunner {
  public:
    // `opener`: the view whose page asked for a new window, or none for a top-level view.
    // `padID` is held by reference and outlives this.
    PadEngineView(const WebRecords& records, const std::string& padID, const std::optional<WebPadInfo>& info,
                  const PadEngineView* opener);
    ~PadEngineView();
    PadEngineView(const PadEngineView&) = delete;
    PadEngineView& operator=(const PadEngineView&) = delete;

    WebKitWebView* view() const { return view_.get(); }
    WebKitWebContext* context() const { return context_.get(); }
    WebKitUserContentManager* contentManager() const { return ucm_.get(); }
    // False once the view is going.
    bool live() const { return live_; }

    // A pad's view: element full screen only in main pads while the global switch is on, the inspector
    // everywhere but the index page, and a clear background when the recipe asks for it.
    void applyPadSettings(const WebPadInfo& info, bool allowTransparency, bool enableFullScreen);
    // An empty text leaves the engine's own identity.
    void setUserAgent(const std::string& userAgent);

    // The views that share this content manager; the last to leave takes the scripts and filters with it,
    // and the legacy cookie keeper's entry of its workspace when the recipe kept one.
    void joinPool(const RegisteredPad& pad);
    void leavePool(const RegisteredPad& pad);
    // A non-persistent context's cookies are written to the legacy keeper after each load.
    void keepEphemeralCookies();
    // Tells the chain that a text field of one of its pages has the keyboard, where compositing is a choice:
    // also once this view is gone.
    std::function<void()> textFieldFocusedInChain() const;

    // PageScriptRunner
    void evaluate(const std::string& script) override;
    void call(const std::string& body, GVariant* arguments, const char* world,
              std::function<void(JSCValue*)> done) override;
    // `done` runs once the script completed, unless the view went first.
    void evaluate(const std::string& script, std::function<void()> done);
    // The view is going: nothing is evaluated after this.
    void retire() { live_ = false; }
    // Stops loading and destroys the engine view.
    void destroy();
    // Pending evaluations are dropped.
    void cancel();

  private:
    // The engine view for a page's new window, related to the opener's.
    void makeRelatedView(const PadEngineView& opener);
    void joinChain();
    void leaveChain();

    const WebRecords& records_;
    const std::string& padID_;
    WebContextPtr context_;
    GRef<WebKitUserContentManager> ucm_;
    GRef<WebKitSettings> settings_;
    // The settings of the top-level view this one descends from through new windows (its own when top-level):
    // the engine copies their preferences into every window of the chain.
    GRef<WebKitSettings> chainSettings_;
    GRef<WebKitWebView> view_;
    // Shared by the views of the chain, like chainSettings_.
    std::shared_ptr<CompositingChain> chain_;
    int chainID_ = -1;
    unsigned long loadingHandler_ = 0;
    GRef<GCancellable> cancellable_;
    bool live_ = true;
};

} // namespace tav
