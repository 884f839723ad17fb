/*
 * Reduces an address to its origin text through WebKit, or to nothing when the address has no
 * usable origin. Both the origin object and the returned string belong to this function and are
 * released here.
 */
#include "web/SecurityOrigin.hpp"

#include <webkit2/webkit2.h>

namespace tav {

std::optional<std::string> securityOriginText(const std::string& address) {
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(address.c_str());
    if (!origin) return std::nullopt;
    gchar* text = webkit_security_origin_get_protocol(origin) ? webkit_security_origin_to_string(origin) : nullptr;
    webkit_security_origin_unref(origin);
    if (!text) return std::nullopt;
    std::string result(text);
    g_free(text);
    return result;
}

} // namespace tav
