#pragma once
// The views of one web process: a top-level view and the windows its pages opened, and theirs. The engine gives
// a new window its opener's context and content manager and copies into it the preferences of the chain's first
// view, so the chain holds one of each for all its views: the context their website data is kept in, the
// content manager with the pad's page scripts and message handlers, and the first view's settings. The
// top-level view makes the chain and each view of it is made here; a view joins once when it is made and leaves
// once when it goes, and the last one with a pad record takes the scripts and handlers with it.
//
// When the views composite their layers, where that is a choice: pages painted directly cost far less memory
// and start sooner, but then every frame is copied on the main thread that also hands the page its keys, so
// typing falls behind on a busy machine. The chain composites from the moment a text field of one of its pages
// has the keyboard, and only while none of its views is loading. The engine cannot take views of one web
// process on different policies (a new window made so crashes the process), nor a switch under a page that is
// still loading (the page may never be drawn); so all views switch together, once, between loads, and a view
// made later starts as the chain is.
#include "platform/GOwned.hpp"
#include "web/engine/WebContextPtr.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/notifications/NotificationPermissions.hpp"
#include "web/pad/PageMessageBridge.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace tav {

class ViewChain final : public NotificationPermissions::Chain {
  public:
    // What the chain's views are made from.
    struct Engine {
        WebContextPtr context;
        GRef<WebKitUserContentManager> contentManager;
        // The first view's own.
        GRef<WebKitSettings> firstSettings;
        // False: compositing is the engine's own affair (a GPU is there) and nothing is switched.
        bool compositingChoice = false;
    };

    // The chain of a top-level view: its store chosen from the pad's records, the pad's scripts, and for a pad
    // with a record the message handlers of `recipeID`.
    static std::shared_ptr<ViewChain> make(const WebPadEnvironment& env, const std::string& padID,
                                           const std::optional<WebPadInfo>& info,
                                           const std::optional<std::string>& recipeID);

    // Its pads count for the notification permissions while it lives.
    ViewChain(NotificationPermissions& permissions, Engine engine);
    ~ViewChain();
    ViewChain(const ViewChain&) = delete;
    ViewChain& operator=(const ViewChain&) = delete;

    // The first view's settings; every other view has its own.
    const GRef<WebKitSettings>& firstSettings() const { return engine_.firstSettings; }
    // A view of the chain on its settings: the first one in the chain's context, or a window of `opener`, the
    // view of the chain whose page asked for it.
    GRef<WebKitWebView> makeView(WebKitSettings* settings, WebKitWebView* opener) const;

    struct Member {
        // Null for a view without a pad record: it neither speaks nor counts among the chain's pads.
        const RegisteredPad* pad = nullptr;
        std::int64_t viewHash = 0;
        bool isIndexPad = false;
        std::function<bool()> loading;
        // Turns the view's compositing on.
        std::function<void()> composite;
    };
    // The token the view's documents carry in their messages (viewTokenScript), known only to the program and
    // to their message world.
    std::string join(Member member);
    void leave(const std::string& token);

    // The view that carries the token, while it is in the chain with a pad record.
    std::optional<PageMessageBridge::Speaker> speaker(const std::string& token) const;
    // NotificationPermissions::Chain
    std::vector<const RegisteredPad*> pads() const override;

    // Whether the pages' messages reach the program: the top-level view had a pad record, and one is left.
    bool handlesMessages() const { return bridge_ != nullptr; }
    // Whether a text field of the chain's pages has the keyboard, as the page with the keyboard last said.
    bool editableFocus() const { return bridge_ && bridge_->editableFocus(); }

    // Whether a view joining now starts composited.
    bool composited() const { return composited_; }
    // A text field of one of the chain's pages has the keyboard.
    void textFieldFocused();
    // A view of the chain started or stopped loading.
    void loadingChanged();

    WebKitWebContext* context() const { return engine_.context.get(); }
    // A non-persistent context's cookies are written to the legacy keeper after each load.
    void keepEphemeralCookies() const;

  private:
    void lastPadLeft(const RegisteredPad& pad);
    void settle();

    NotificationPermissions& permissions_;
    Engine engine_;
    std::unique_ptr<PageMessageBridge> bridge_;
    // In the order they joined.
    std::vector<std::pair<std::string, Member>> members_;
    bool wanted_ = false;
    bool composited_ = false;
};

} // namespace tav
