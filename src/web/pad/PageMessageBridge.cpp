#include "web/pad/PageMessageBridge.hpp"

#include "platform/GOwned.hpp"
#include "platform/RepeatedLines.hpp"
#include "recipes/GlobalScript.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/pad/PageMessages.hpp"

#include <webkit2/webkit2.h>

namespace tav {

namespace {
using UserScript = GBox<WebKitUserScript, webkit_user_script_unref>;
} // namespace

struct PageMessageBridge::Binding {
    PageMessageBridge* bridge;
    std::string name;
    gulong handlerID = 0;

    static void received(WebKitUserContentManager*, WebKitJavascriptResult* result, Binding* binding) {
        binding->bridge->received(binding->name, webkit_javascript_result_get_js_value(result));
    }
};

void PageMessageBridge::installPageScripts(WebKitUserContentManager* ucm, const WebPadInfo& info,
                                           const PadRecipe& recipe, const std::string& padID) {
    webkit_user_content_manager_remove_all_filters(ucm);
    webkit_user_content_manager_remove_all_scripts(ucm);
    auto add = [ucm](const std::string& source) {
        const UserScript script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
        webkit_user_content_manager_add_script(ucm, script.get());
    };
    add(notificationShimScript());
    add(notificationPermissionScript());
    add(serviceWorkerNotificationScript());
    if (!recipe.recipeScript.empty()) add(recipe.recipeScript);
    add(GlobalScript::makeBootstrapScript(TAV_APP_ID, info.isMainPad, padID,
                                          workspaceIDWithout(info.workspaceID, recipe.id.value_or(""))));
}

PageMessageBridge::PageMessageBridge(WebKitUserContentManager* ucm, const WebPadEnvironment& env,
                                     const std::string& padID, std::int64_t viewHash, bool isIndexPad,
                                     const std::optional<std::string>& recipeID, std::shared_ptr<bool> editableFocus,
                                     std::function<void()> textFieldFocused,
                                     std::function<std::optional<std::string>()> shownAddress)
    : ucm_(ucm), env_(env), padID_(padID), viewHash_(viewHash), isIndexPad_(isIndexPad),
      editableFocus_(std::move(editableFocus)), textFieldFocused_(std::move(textFieldFocused)),
      shownAddress_(std::move(shownAddress)) {
    // Page messages only from top-level documents; the keyboard's place from any frame, where it may be.
    for (const auto& [source, frames] : {std::pair{&messageBridgeScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME},
                                         std::pair{&editableFocusScript(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES}}) {
        const UserScript script(webkit_user_script_new_for_world(
            source->c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMessageWorld, nullptr, nullptr));
        webkit_user_content_manager_add_script(ucm_, script.get());
    }
    auto names = scriptHandlerNames(recipeID);
    names.push_back(kEditableFocusHandler);
    for (const std::string& name : names) {
        auto binding = std::make_unique<Binding>(Binding{this, name});
        // Connected before registering, so no message can arrive unheard.
        binding->handlerID = g_signal_connect(ucm_, ("script-message-received::" + name).c_str(),
                                              G_CALLBACK(Binding::received), binding.get());
        // In the message world only: a frame of another site cannot even see the handler.
        webkit_user_content_manager_register_script_message_handler_in_world(ucm_, name.c_str(), kMessageWorld);
        bindings_.push_back(std::move(binding));
    }
}

PageMessageBridge::~PageMessageBridge() {
    // The manager outlives this view while the windows it opened use it.
    for (const auto& binding : bindings_) {
        g_signal_handler_disconnect(ucm_, binding->handlerID);
        webkit_user_content_manager_unregister_script_message_handler_in_world(ucm_, binding->name.c_str(),
                                                                               kMessageWorld);
    }
}

void PageMessageBridge::received(const std::string& name, JSCValue* value) {
    // Page content is outside input: only a plain boolean counts. Reading one costs nothing worth a budget.
    if (name == kEditableFocusHandler) {
        if (!value || !jsc_value_is_boolean(value)) return;
        *editableFocus_ = jsc_value_to_boolean(value);
        if (*editableFocus_) textFieldFocused_();
        return;
    }
    if (!budget_.admit(double(g_get_monotonic_time()) / G_USEC_PER_SEC)) {
        RepeatedLines::shared().warning("Dropped page messages of pad " + padID_ + " unread",
                                        "Dropped a page message of pad " + padID_ +
                                            " unread: its pages post more than the program reads");
        return;
    }
    // The one reading of the message: its text once, parsed once.
    const GChars json(value ? jsc_value_to_json(value, 0) : nullptr);
    const std::string_view text = json ? std::string_view(json.get()) : std::string_view("null");
    budget_.spend(text.size());
    const auto envelope = readPageMessageEnvelope(text);
    if (!envelope) return;
    const auto shown = shownAddress_();
    // A window the index pad opened shares its handlers: the sender must be the index page's own document.
    const auto indexOrigin = securityOriginText(env_.indexPageURL);
    if (isIndexPageMessage(name) &&
        (!showsIndexPage(shown, env_.indexPageURL) || !indexOrigin || envelope->origin != *indexOrigin)) {
        RepeatedLines::shared().warning("Ignored page messages from a page other than the index page",
                                        "Ignored page message \"" + name + "\" from a page other than the index page");
        return;
    }
    // Only the document the pad shows may speak for it; one left behind by a navigation may not.
    const auto shownOrigin = securityOriginText(shown.value_or(""));
    if (!isIndexPageMessage(name) && (!shownOrigin || envelope->origin != *shownOrigin)) {
        RepeatedLines::shared().warning("Ignored page messages from a document the pad does not show",
                                        "Ignored page message \"" + name + "\" from a document the pad does not show");
        return;
    }
    dispatchPageMessage(name, envelope->body, PageMessageSender{isIndexPad_, env_.records.padInfo(padID_), viewHash_},
                        env_.pages, env_.notifications);
}

} // namespace tav
