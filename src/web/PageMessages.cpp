/*
 * Turns one named page message into at most one call on the page handler or the notification host.
 * Shim notifications branch off first, with their body handed on whole; for other names the body
 * is parsed as JSON and its text fields are read by key as each call needs them.
 */
#include "web/PageMessages.hpp"

#include "web/ShimNotification.hpp"

#include <nlohmann/json.hpp>

namespace tav {

void dispatchPageMessage(const std::string& name, const std::string& body, const PageMessageSender& from,
                         PageMessageHandler& pages, WebNotificationHost* notifications) {
    if (name == "pushNotification") {
        // The index page has no notifications of its own; a note claiming to be from it is dropped.
        if (from.isIndexPad || !from.pad || !notifications) return;
        if (const auto note = notificationFromShimMessage(body, *from.pad, from.viewHash))
            notifications->receiveWebNotification(*note);
        return;
    }
    // With exceptions switched off, malformed JSON gives a discarded value, which is not an
    // object, so text() then returns an empty string for every key.
    const auto message = nlohmann::json::parse(body, nullptr, false);
    auto text = [&](const char* key) -> std::string {
        if (!message.is_object()) return {};
        auto it = message.find(key);
        return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (name == "openWorkspace") {
        // Needs a domainID: a body of {"domainID": 5} reads as empty and opens nothing, while a
        // missing url is still passed on as empty.
        if (const auto domainID = text("domainID"); !domainID.empty()) pages.openWorkspace(domainID, text("url"));
    } else if (name == "addRecipe") {
        // Unlike openWorkspace, the calls from here on are made even when fields are missing, so
        // the handler can receive empty strings.
        pages.addFavorite(text("domainID"), text("url"));
    } else if (name == "removeRecipe") {
        pages.removeFavorite(text("domainID"));
    } else if (name == "updateRecipe") {
        pages.updateFavorite(text("domainID"), text("title"), text("url"), text("icon"));
    } else if (name == "openLocalFile") {
        pages.openLocalFile();
    } else if (name == "toggleSearchEngineMenu") {
        pages.toggleSearchEngineMenu();
    } else if (name == "popAddCustomRecipe") {
        pages.popAddCustomRecipe();
    } else if (name == "popupEditRecipeMenu") {
        pages.popupEditRecipeMenu(text("domainID"));
    }
}

} // namespace tav
