#pragma once
// The engine view of one pad, made by its chain on settings of its own (the first view of a chain takes the
// chain's first settings), and the scripts run in it, which are dropped once the view went.
#include "platform/GOwned.hpp"
#include "web/engine/PageScriptRunner.hpp"
#include "web/engine/WebPadRecords.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;
typedef struct _JSCValue JSCValue;

namespace tav {

class RegisteredPad;
class ViewChain;

class PadEngineView final : public PageScriptRunner {
  public:
    // `opener`: the view of the chain whose page asked for a new window, or none for the chain's first view.
    PadEngineView(std::shared_ptr<ViewChain> chain, const PadEngineView* opener);
    ~PadEngineView();
    PadEngineView(const PadEngineView&) = delete;
    PadEngineView& operator=(const PadEngineView&) = delete;

    WebKitWebView* view() const { return view_.get(); }
    const std::shared_ptr<ViewChain>& chain() const { return chain_; }
    WebKitWebContext* context() const;
    // False once the view is going.
    bool live() const { return live_; }

    // The view enters its chain; `pad` is null for a view without a pad record.
    void joinChain(const RegisteredPad* pad, std::int64_t viewHash, bool isIndexPad);
    // Once, as the view goes.
    void leaveChain();
    // What the view's documents carry in their messages.
    const std::string& messageToken() const { return messageToken_; }

    // A pad's view: element full screen only in main pads while the global switch is on, the inspector
    // everywhere but the index page, and a clear background when the recipe asks for it.
    void applyPadSettings(const WebPadInfo& info, bool allowTransparency, bool enableFullScreen);
    // An empty text leaves the engine's own identity.
    void setUserAgent(const std::string& userAgent);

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
    std::shared_ptr<ViewChain> chain_;
    GRef<WebKitSettings> settings_;
    GRef<WebKitWebView> view_;
    std::string messageToken_;
    unsigned long loadingHandler_ = 0;
    GRef<GCancellable> cancellable_;
    bool live_ = true;
};

} // namespace tav
