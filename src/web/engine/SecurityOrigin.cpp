/*
 * Reads an address in two independent ways: WebKit parses it for the origin, while a plain
 * character scan finds the scheme without asking the engine.
 */
#include "web/engine/SecurityOrigin.hpp"

#include "platform/GOwned.hpp"

#include <webkit2/webkit2.h>

#include <cctype>

namespace tav {

std::optional<std::string> securityOriginText(const std::string& address) {
    const GBox<WebKitSecurityOrigin, webkit_security_origin_unref> origin(
        webkit_security_origin_new_for_uri(address.c_str()));
    if (!origin) return std::nullopt;
    // An origin without a protocol is never turned into text; it ends as nullopt, like an address
    // WebKit cannot parse.
    const GChars text(webkit_security_origin_get_protocol(origin.get()) ? webkit_security_origin_to_string(origin.get())
                                                                        : nullptr);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

std::optional<std::string> addressScheme(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return std::nullopt;
    // No slash may come before the colon, so "a/b:c" has no scheme, yet "localhost:8080" yields
    // "localhost".
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = address[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return address.substr(0, colon);
}

} // namespace tav
