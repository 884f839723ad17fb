/*
 * Maps a stored name to its built-in identity's text, falling back to the input when either lookup
 * fails.
 */
#include "web/engine/UserAgentText.hpp"

#include "state/Consts.hpp"
#include "state/UserAgent.hpp"

namespace tav {

std::string userAgentText(const std::string& userAgent) {
    if (auto agent = userAgentFromRaw(userAgent))
        if (auto identity = Consts::userAgentString(*agent)) return *identity;
    return userAgent;
}

} // namespace tav
