#include "platform/TextBound.hpp"

#include "platform/Log.hpp"

#include <string>

namespace tav::text_bound {

bool fits(std::string_view text, std::string_view what) {
    if (text.size() <= kMaxBytes) return true;
    log::warning("Refused " + std::string(what) + " of " + std::to_string(text.size()) + " bytes (more than " +
                 std::to_string(kMaxBytes) + ")");
    return false;
}

} // namespace tav::text_bound
