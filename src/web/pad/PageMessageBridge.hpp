#pragma once
// The page scripts of a top-level pad view and the messages its pages post back. The scripts go into the
// view's content manager, which the engine gives to every window a page of the view opens, and so do the
// message handlers: the bridge is shared by the views of one manager and stays while any of them does. Each
// view speaks as itself: its documents carry its token, and a message counts for the view whose token it
// carries, only within the manager's budget and only when it comes from the document that view shows (for the
// index page's requests: the index page's own file). It then becomes a typed call on the page message handler
// or the notifications.
#include "platform/GOwned.hpp"
#include "web/engine/PageMessageBudget.hpp"
#include "web/engine/WebPadServices.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _JSCValue JSCValue;

namespace tav {

class PageMessageBridge {
  public:
    // The notification shim, the recipe's script and the pad's bootstrap, in that order, replacing any before.
    static void installPageScripts(WebKitUserContentManager* ucm, const WebPadInfo& info, const PadRecipe& recipe,
                                   const std::string& padID);

    // `recipeID`: the top-level view's, whose handlers the manager gets. `textFieldFocused`: told each time a
    // page says a text field has the keyboard.
    PageMessageBridge(WebKitUserContentManager* ucm, WebPadEnvironment env, const std::optional<std::string>& recipeID,
                      std::function<void()> textFieldFocused);
    ~PageMessageBridge();
    PageMessageBridge(const PageMessageBridge&) = delete;
    PageMessageBridge& operator=(const PageMessageBridge&) = delete;

    // A view whose pages speak through this manager. `shownAddress`: what the view shows now.
    struct Speaker {
        std::string padID;
        std::int64_t viewHash = 0;
        bool isIndexPad = false;
        std::function<std::optional<std::string>()> shownAddress;
    };
    // The token the view tells its documents (viewTokenScript).
    std::string join(Speaker speaker);
    // Its documents' messages are dropped from now on.
    void leave(const std::string& token);

    // Whether a text field of the manager's pages has the keyboard, as the page with the keyboard last said.
    bool editableFocus() const { return editableFocus_; }

  private:
    struct Binding;
    void received(const std::string& name, JSCValue* value);

    GRef<WebKitUserContentManager> ucm_;
    WebPadEnvironment env_;
    std::function<void()> textFieldFocused_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::map<std::string, Speaker> speakers_;
    bool editableFocus_ = false;
    PageMessageBudget budget_;
};

} // namespace tav
