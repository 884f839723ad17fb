#pragma once
// The page scripts of a view chain and the messages its pages post back. The scripts go into the chain's
// content manager, which the engine gives to every window a page of the chain opens, and so do the message
// handlers: the chain keeps the bridge while any of its views with a pad record lives, and the bridge takes
// the scripts and handlers with it when it goes. Each view speaks as itself: its documents carry its token,
// and a message counts for the view whose token it carries, only within the manager's budget and only when it
// comes from the document that view shows (for the index page's requests: the index page's own file). It then
// becomes a typed call on the page message handler or the notifications.
#include "platform/GOwned.hpp"
#include "web/engine/PageMessageBudget.hpp"
#include "web/engine/WebPadServices.hpp"

#include <cstdint>
#include <functional>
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

    // A view whose pages speak through this manager, as it is now.
    struct Speaker {
        std::string padID;
        std::int64_t viewHash = 0;
        bool isIndexPad = false;
        std::optional<std::string> shownAddress;
    };
    struct Listeners {
        // The view whose documents were told the token (viewTokenScript); none once it left.
        std::function<std::optional<Speaker>(const std::string& token)> speaker;
        // Each time a page says a text field has the keyboard.
        std::function<void()> textFieldFocused;
    };

    // `recipeID`: the top-level view's, whose handlers the manager gets.
    PageMessageBridge(WebKitUserContentManager* ucm, WebPadEnvironment env, const std::optional<std::string>& recipeID,
                      Listeners listeners);
    ~PageMessageBridge();
    PageMessageBridge(const PageMessageBridge&) = delete;
    PageMessageBridge& operator=(const PageMessageBridge&) = delete;

    // Whether a text field of the manager's pages has the keyboard, as the page with the keyboard last said.
    bool editableFocus() const { return editableFocus_; }

  private:
    struct Binding;
    void received(const std::string& name, JSCValue* value);

    GRef<WebKitUserContentManager> ucm_;
    WebPadEnvironment env_;
    Listeners listeners_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    bool editableFocus_ = false;
    PageMessageBudget budget_;
};

} // namespace tav
