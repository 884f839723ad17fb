#include "web/engine/SecurityOrigin.hpp"

#include "platform/GOwned.hpp"

#include <webkit2/webkit2.h>

namespace tav {

std::optional<std::string> securityOriginText(const std::string& address) {
    const GBox<WebKitSecurityOrigin, webkit_security_origin_unref> origin(
        webkit_security_origin_new_for_uri(address.c_str()));
    if (!origin) return std::nullopt;
    const GChars text(webkit_security_origin_get_protocol(origin.get()) ? webkit_security_origin_to_string(origin.get())
                                                                        : nullptr);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

} // namespace tav
