/*
 * Turns the JSON text a page posted into at most one call on the page message handler or the
 * notification host. Reading comes first: size and nesting are bounded, the text is parsed once,
 * and the envelope yields origin, body and view token. Dispatch then takes the body with a sender
 * the caller has already worked out, and picks the call by message name. Nothing is kept between
 * messages, and bad input ends in an empty result or no call, not an error to the caller.
 */
#include "web/pad/PageMessages.hpp"

#include "web/notifications/ShimNotification.hpp"

#include "platform/RepeatedLines.hpp"
#include "platform/TextBound.hpp"

#include <optional>

namespace tav {

// One pass with a counter instead of recursion, so hostile depth costs no stack. Bracket kinds are
// not matched, as the parser judges validity later. With maxDepth 1, "[1]" passes and "[[" fails
// at its second bracket.
bool jsonNestingWithin(std::string_view json, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : json) {
        if (inString) {
            // A backslash shields just the next character: in "a\"[" the escaped quote leaves the
            // string open, so the bracket after it is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::optional<PageMessageEnvelope> readPageMessageEnvelope(std::string_view json) {
    // Both bounds come before the parse, the cheap length test first, so oversized text is never
    // scanned.
    if (json.size() > kMaxPageMessageBytes) {
        RepeatedLines::shared().warning("Refused page messages over the size bound",
                                        "Refused a page message of " + std::to_string(json.size()) + " bytes");
        return std::nullopt;
    }
    if (!jsonNestingWithin(json, kMaxPageMessageDepth)) {
        RepeatedLines::shared().warning("Refused page messages over the depth bound",
                                        "Refused a page message nested more than " +
                                            std::to_string(kMaxPageMessageDepth) + " levels");
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so leaves at the next test.
    auto value = nlohmann::json::parse(json, nullptr, false);
    if (!value.is_object()) return std::nullopt;
    // Counts are taken only as unsigned numbers; a negative or text "refused" is ignored and the
    // value is read on as an ordinary envelope.
    if (const auto refused = value.find("refused"); refused != value.end() && refused->is_number_unsigned()) {
        RepeatedLines::shared().warning("Refused page messages unread in the page's process",
                                        "Refused a page message of " + std::to_string(refused->get<std::uint64_t>()) +
                                            " characters unread");
        return std::nullopt;
    }
    if (const auto dropped = value.find("dropped"); dropped != value.end() && dropped->is_number_unsigned()) {
        RepeatedLines::shared().warning("Dropped page messages in the page's process",
                                        "Dropped " + std::to_string(dropped->get<std::uint64_t>()) +
                                            " page messages in the page's process: its page posts more than "
                                            "the program reads");
        return std::nullopt;
    }
    const auto origin = value.find("origin");
    auto body = value.find("body");
    if (origin == value.end() || !origin->is_string() || body == value.end()) return std::nullopt;
    const auto view = value.find("view");
    // The body is moved out to spare a deep copy; origin and view are separate members and stay
    // readable. A missing or non-text view still gives an envelope, with an empty token for the
    // caller to judge.
    return PageMessageEnvelope{origin->get<std::string>(), std::move(*body),
                               view != value.end() && view->is_string() ? view->get<std::string>() : std::string()};
}

void dispatchPageMessage(const std::string& name, const nlohmann::json& message, const PageMessageSender& from,
                         PageMessageHandler& pages, WebNotificationHost& notifications) {
    // Handled ahead of the index page gate below, since notifications come from the other pads.
    if (name == "pushNotification") {
        // The index page has no notifications of its own; a note claiming to be from it is dropped.
        if (from.isIndexPad || !from.pad) return;
        if (const auto note = notificationFromShimMessage(message, *from.pad, from.viewHash))
            notifications.receiveWebNotification(*note);
        return;
    }
    // From here on every request belongs to the index page; any other sender is ignored.
    if (!from.isIndexPad) return;

    // The names that take no body never read it.
    if (name == "openLocalFile") return pages.openLocalFile();
    if (name == "toggleSearchEngineMenu") return pages.toggleSearchEngineMenu();
    if (name == "popAddCustomRecipe") return pages.popAddCustomRecipe();
    if (name == "quit") return pages.quit();
    if (name == "showPreferencesMenu") return pages.showPreferencesMenu();

    // The remaining requests need fields, and looking up a key is only meaningful on an object.
    if (!message.is_object()) return;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = message.find(key);
        if (it == message.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    // Required by all the requests below. An empty text gets past this test, which is why
    // openWorkspace checks for it again.
    const auto domainID = text("domainID");
    if (!domainID) return;
    // All four fields are measured whichever request it is, so one oversized text drops the whole
    // message, even in a field that request does not use.
    for (const char* key : {"domainID", "url", "icon", "title"})
        if (const auto value = text(key); value && !text_bound::fits(*value, "page message " + std::string(key)))
            return;
    if (name == "openWorkspace") {
        const auto url = text("url");
        // An empty domain id would open a pad that belongs to no service.
        if (url && !domainID->empty()) pages.openWorkspace(*domainID, *url);
    } else if (name == "addRecipe") {
        if (const auto url = text("url")) pages.addFavorite(*domainID, *url);
    } else if (name == "removeRecipe") {
        pages.removeFavorite(*domainID);
    } else if (name == "updateRecipe") {
        // Missing fields arrive as empty texts, so the handler cannot tell absent from empty:
        // domainID "a" with title "B" alone becomes updateFavorite("a", "B", "", "").
        pages.updateFavorite(*domainID, text("title").value_or(""), text("url").value_or(""),
                             text("icon").value_or(""));
    } else if (name == "popupEditRecipeMenu") {
        pages.popupEditRecipeMenu(*domainID);
    }
}

} // namespace tav
