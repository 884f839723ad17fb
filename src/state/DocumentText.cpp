#include "state/DocumentText.hpp"

#include "platform/BoundedJson.hpp"

namespace tav::record_json::detail {

Parsed parseDamaged(std::string_view bytes, std::vector<std::string>& faults) noexcept {
    Parsed parsed{bounded_json::parse(bytes), false};
    if (!parsed.doc.is_discarded()) return parsed;
    try {
        faults.emplace_back("not JSON");
    } catch (...) {
        return parsed;
    }
    return Parsed{bounded_json::readablePart(bytes), true};
}

} // namespace tav::record_json::detail
