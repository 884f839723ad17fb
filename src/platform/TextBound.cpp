#include "platform/TextBound.hpp"

#include "platform/GOwned.hpp"
#include "platform/RepeatedLines.hpp"

#include <glib.h>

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

std::string shown(std::string_view text, std::size_t maxCharacters) {
    if (maxCharacters == 0) return "";
    // A character takes at most four bytes and every byte that is not UTF-8 becomes one: these bytes hold the
    // characters kept whole, and the cost stays the same whatever the text's length.
    const std::string_view head = text.substr(0, maxCharacters * 4);
    const GChars valid(g_utf8_make_valid(head.data(), static_cast<gssize>(head.size())));
    const std::string_view whole(valid.get());
    if (head.size() == text.size() && cut(whole, maxCharacters).size() == whole.size()) return std::string(whole);
    return cut(whole, maxCharacters - 1) + "…";
}

} // namespace tav::text_bound
