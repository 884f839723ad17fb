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

PageMessageBridge::PageMessageBridge(WebKitUserContentManager* ucm, WebPadEnvironment env,
                                     const std::optional<std::string>& recipeID, Listeners listeners)
    : ucm_(GRef<WebKitUserContentManager>::retain(ucm)),
      env_(env),
      listeners_(std::move(listeners)) {
    // Page messages only from top-level documents; the keyboard's place from any frame, where it may be.
    for (const auto& [source, frames] : {std::pair{&messageBridgeScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME},
                                         std::pair{&editableFocusScript(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES}}) {
        const UserScript script(webkit_user_script_new_for_world(
            source->c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMessageWorld, nullptr, nullptr));
        webkit_user_content_manager_add_script(ucm_.get(), script.get());
    }
    auto names = scriptHandlerNames(recipeID);
    names.push_back(kEditableFocusHandler);
    for (const std::string& name : names) {
        auto binding = std::make_unique<Binding>(Binding{this, name});
        // Connected before registering, so no message can arrive unheard.
        binding->handlerID = g_signal_connect(ucm_.get(), ("script-message-received::" + name).c_str(),
                                              G_CALLBACK(Binding::received), binding.get());
        // In the message world only: a frame of another site cannot even see the handler.
        webkit_user_content_manager_register_script_message_handler_in_world(ucm_.get(), name.c_str(), kMessageWorld);
        bindings_.push_back(std::move(binding));
    }
}

PageMessageBridge::~PageMessageBridge() {
    for (const auto& binding : bindings_) {
        g_signal_handler_disconnect(ucm_.get(), binding->handlerID);
        webkit_user_content_manager_unregister_script_message_handler_in_world(ucm_.get(), binding->name.c_str(),
                                                                               kMessageWorld);
    }
    webkit_user_content_manager_remove_all_filters(ucm_.get());
    webkit_user_content_manager_remove_all_scripts(ucm_.get());
}

void PageMessageBridge::received(const std::string& name, JSCValue* value) {
    // Page content is outside input: only a plain boolean counts. Reading one costs nothing worth a budget.
    // The page with the keyboard tells it at each key, whichever view of the manager shows it.
    if (name == kEditableFocusHandler) {
        if (!value || !jsc_value_is_boolean(value)) return;
        editableFocus_ = jsc_value_to_boolean(value);
        if (editableFocus_) listeners_.textFieldFocused();
        return;
    }
    if (!budget_.admit(double(g_get_monotonic_time()) / G_USEC_PER_SEC)) {
        RepeatedLines::shared().warning("Dropped page messages unread",
                                        "Dropped a page message unread: the pages post more than the program reads");
        return;
    }
    // The one reading of the message: its text once, parsed once.
    const GChars json(value ? jsc_value_to_json(value, 0) : nullptr);
    const std::string_view text = json ? std::string_view(json.get()) : std::string_view("null");
    budget_.spend(text.size());
    const auto envelope = readPageMessageEnvelope(text);
    if (!envelope) return;
    const auto speaker = listeners_.speaker(envelope->view);
    if (!speaker) {
        RepeatedLines::shared().warning("Ignored page messages of no open pad",
                                        "Ignored page message \"" + name + "\" of no open pad");
        return;
    }
    const Speaker& from = *speaker;
    const auto& shown = from.shownAddress;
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
    dispatchPageMessage(name, envelope->body,
                        PageMessageSender{from.isIndexPad, env_.records.padInfo(from.padID), from.viewHash}, env_.pages,
                        env_.notifications);
}

} // namespace tav
