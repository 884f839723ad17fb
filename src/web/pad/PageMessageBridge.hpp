#pragma once
// The page scripts of a top-level pad view and the messages its pages post back. The scripts go into the
// view's content manager, which the windows it opens share; a message is read only within the view's budget,
// counts only when it comes from the document the pad shows (for the index page's requests: the index
// page's own file), and then becomes a typed call on the page message handler or the notifications.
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

    // `shownAddress`: what the pad's view shows now. `editableFocus`: set from the page's focus messages, and
    // `textFieldFocused` told each time one says a text field has the keyboard.
    PageMessageBridge(WebKitUserContentManager* ucm, const WebPadEnvironment& env, const std::string& padID,
                      std::int64_t viewHash, bool isIndexPad, const std::optional<std::string>& recipeID,
                      std::shared_ptr<bool> editableFocus, std::function<void()> textFieldFocused,
                      std::function<std::optional<std::string>()> shownAddress);
    ~PageMessageBridge();
    PageMessageBridge(const PageMessageBridge&) = delete;
    PageMessageBridge& operator=(const PageMessageBridge&) = delete;

  private:
    struct Binding;
    void received(const std::string& name, JSCValue* value);

    WebKitUserContentManager* ucm_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    std::int64_t viewHash_;
    bool isIndexPad_;
    std::shared_ptr<bool> editableFocus_;
    std::function<void()> textFieldFocused_;
    std::function<std::optional<std::string>()> shownAddress_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    // Shared by the windows the view opened: they post through the same handlers.
    PageMessageBudget budget_;
};

} // namespace tav
