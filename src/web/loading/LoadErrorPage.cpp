/*
 * Decides which load failures deserve a page, builds that page as one HTML string, and words the
 * notice for a page that stopped. Text put into the HTML passes through escaped(), so an address
 * or reason cannot add markup.
 */
#include "web/loading/LoadErrorPage.hpp"

#include "platform/GOwned.hpp"

#include "platform/Localization.hpp"
#include "platform/TextBound.hpp"
#include "web/policy/NavigationPolicy.hpp"

#include <glib.h>

namespace tav {

namespace {

// The engine's error domains and codes (WebKitError.h), by name so the rule needs no engine.
constexpr const char* kNetworkErrorDomain = "WebKitNetworkError";
constexpr int kNetworkErrorCancelled = 302;
constexpr const char* kPluginErrorDomain = "WebKitPluginError";
constexpr int kPluginWillHandleLoad = 204;

std::string escaped(const std::string& text) {
    // Invalid UTF-8 in an address or reason is shown replaced rather than breaking the page.
    const GChars valid(g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size())));
    // Needs the valid UTF-8 made above. An address holding "<b>" comes out as "&lt;b&gt;".
    const GChars markup(g_markup_escape_text(valid.get(), -1));
    return markup.get();
}

} // namespace

bool loadFailureIsShown(const std::string& errorDomain, int code) {
    if (!loadFailureMarksErrored(code)) return false;
    // Codes are compared together with their domain, since another domain may use the same number
    // for something else.
    if (errorDomain == kNetworkErrorDomain && code == kNetworkErrorCancelled) return false;
    if (errorDomain == kPluginErrorDomain && code == kPluginWillHandleLoad) return false;
    return true;
}

namespace {

// The heading is looked up in the translations here, while reason and note must arrive as finished
// text.
std::string statusPage(const char* heading, const std::string& address, const std::string& reason,
                       const std::string& note) {
    // The policy blocks scripts, images and other loads; inline styles are let through because the
    // style block below needs them.
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8">)"
           R"(<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">)"
           "<title>" +
           escaped(localized("Page not loaded")) +
           "</title><style>body { font: 14px sans-serif; margin: 40px 24px; color: #555; background: #f4f4f4; }"
           "h1 { font-size: 17px; color: #333; } p { overflow-wrap: anywhere; }</style></head><body>"
           "<h1>" +
           escaped(localized(heading)) + "</h1><p id=\"address\">" + escaped(text_bound::shown(address)) +
           "</p><p id=\"reason\">" + escaped(reason) + "</p><p>" + escaped(note) + "</p></body></html>";
}

} // namespace

std::string loadErrorPage(const std::string& address, const std::string& reason) {
    return statusPage("This page could not be loaded", address, reason,
                      localized("It is loaded again the next time this pad is shown."));
}

std::string pageStoppedHeading() { return localized("This page stopped"); }

std::string pageStoppedNote(int pauseSeconds, bool padShown) {
    // The sentence is glued from translated pieces around the number: untranslated, 5 with the pad
    // shown gives "It is loaded again in 5 seconds."
    return localized("It is loaded again in") + " " + std::to_string(pauseSeconds) + " " +
           (padShown ? localized("seconds.") : localized("seconds, or when this pad is shown."));
}

} // namespace tav
