#include "platform/TextBound.hpp"

#include "platform/RepeatedLines.hpp"

#include <string>

namespace tav::text_bound {

bool fits(std::string_view text, std::string_view what) {
    if (text.size() <= kMaxBytes) return true;
    // Pages and peers can send such texts at any rate.
    RepeatedLines::shared().warning("Refused texts over the bound",
                                    "Refused " + std::string(what) + " of " + std::to_string(text.size()) +
                                        " bytes (more than " + std::to_string(kMaxBytes) + ")");
    return false;
}

std::string cut(std::string_view text, std::size_t maxCharacters) {
    // A text of no more bytes than characters allowed needs no count.
    if (text.size() <= maxCharacters) return std::string(text);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool continuation = (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
        if (!continuation && characters++ == maxCharacters) return std::string(text.substr(0, at));
    }
    return std::string(text);
}

} // namespace tav::text_bound
