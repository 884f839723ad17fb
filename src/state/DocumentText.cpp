/*
 * Turns stored text into JSON as far as it reads and finds values that a fault cuts off from the
 * rest. parseDamaged reports where the first fault ends, keysIn scans the raw text for known keys,
 * and valueAt reads a value at an offset keysIn found.
 */
#include "state/DocumentText.hpp"

#include "platform/BoundedJson.hpp"

namespace tav::record_json::detail {

Parsed parseDamaged(std::string_view bytes, std::vector<std::string>& faults) noexcept {
    Parsed parsed{bounded_json::parse(bytes), false, bytes.size()};
    if (!parsed.doc.is_discarded()) return parsed;
    try {
        // Noted before anything is salvaged: if even this throws, the caller gets the discarded
        // document, not a partial one without its fault.
        faults.emplace_back("not JSON");
    } catch (...) {
        return parsed;
    }
    parsed.cutShort = true;
    parsed.doc = bounded_json::readablePart(bytes, &parsed.faultAt);
    return parsed;
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

std::vector<KeyAt> keysIn(std::string_view text, std::size_t from, std::span<const std::string_view> keys) {
    std::vector<KeyAt> found;
    for (std::size_t at = text.find('"', from); at != std::string_view::npos; at = text.find('"', at + 1)) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // For the key id with its opening quote at 5, the closing one must stand at 8, so idle
            // does not match.
            const std::size_t end = at + 1 + keys[k].size();
            if (end >= text.size() || text[end] != '"' || text.substr(at + 1, keys[k].size()) != keys[k]) continue;
            const std::size_t colon = skipSpace(text, end + 1);
            if (colon >= text.size() || text[colon] != ':') continue;
            found.push_back(KeyAt{k, at, skipSpace(text, colon + 1)});
            break;
        }
    }
    return found;
}

nlohmann::json valueAt(std::string_view text, std::size_t at) noexcept {
    if (at >= text.size()) return nlohmann::json(nlohmann::json::value_t::discarded);
    return bounded_json::readablePart(text.substr(at));
}

} // namespace tav::record_json::detail
