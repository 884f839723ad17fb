/*
 * Cleans and checks text that ends up in recipe ids, addresses and titles. Functions that walk or
 * convert characters first repair the UTF-8, because the GLib calls they use expect valid input.
 */
#include "recipes/RecipeText.hpp"

#include "state/PadInfo.hpp"

#include "platform/GOwned.hpp"
#include "platform/Paths.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

namespace tav {
namespace {

std::string validUtf8(std::string_view text) {
    const GChars valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

} // namespace

std::string upperCased(std::string_view text) {
    const std::string valid = validUtf8(text);
    const GChars upper(g_utf8_strup(valid.c_str(), -1));
    return upper.get();
}

std::string removingAll(std::string_view text, std::string_view needle) {
    std::string out(text);
    // An empty needle is found at every position and erases nothing, so the loop would never end.
    if (needle.empty()) return out;
    // The search resumes where the text was cut, not at the start, so a match formed across the
    // cut may remain: removing "ab" from "aabb" leaves "ab".
    for (std::size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at))
        out.erase(at, needle.size());
    return out;
}

// With the recipe id "google.com", the workspace id "GOOGLE.COM__1" becomes "1".
std::string shownWorkspaceID(std::string_view workspaceID, std::string_view recipeID) {
    return removingAll(workspaceID, upperCased(recipeID) + "__");
}

bool isHttpURL(std::string_view text) {
    const GUriBox uri(g_uri_parse(std::string(text).c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return false;
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    return scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) && host &&
           *host;
}

bool isAcceptableListDomainID(std::string_view domainID) {
    if (!paths::isSafePathComponent(domainID)) return false;
    if (domainID == kIndexPageID || domainID.starts_with(kLocalFilePrefix)) return false;
    // An id that cleaning would alter is refused, not corrected. This also catches invalid UTF-8,
    // since the repair changes it.
    return strippingControlCharacters(domainID) == domainID;
}

std::string strippingControlCharacters(std::string_view text) {
    const std::string valid = validUtf8(text);
    std::string out;
    for (const char* p = valid.c_str(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (g_unichar_iscntrl(c)) continue;
        out.append(p, g_utf8_next_char(p) - p);
    }
    return out;
}

} // namespace tav
