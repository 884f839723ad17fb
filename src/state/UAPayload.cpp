/*
 * Turns the downloaded version document into a UAPayload, or into nothing. fromJson parses the
 * bytes, requires the six string values and passes each through withoutControls before storing it.
 * One missing or mistyped value rejects the whole document, so built-in defaults are not mixed
 * with downloaded values.
 */
#include "state/UAPayload.hpp"

#include "platform/BoundedJson.hpp"

#include <nlohmann/json.hpp>

namespace tav {

namespace {

std::string withoutControls(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x20 || c == 0x7f) continue;
        // C1 controls, U+0080..U+009F, are 0xC2 0x80..0x9F in UTF-8.
        if (c == 0xc2 && i + 1 < in.size() && static_cast<unsigned char>(in[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(in[i + 1]) <= 0x9f) {
            // The lead byte is dropped here and its partner by this extra step. U+00A0 (0xC2 0xA0)
            // lies past the range and stays, as does a 0xC2 that ends the text.
            ++i;
            continue;
        }
        out.push_back(in[i]);
    }
    return out;
}

} // namespace

std::optional<UAPayload> UAPayload::fromJson(std::string_view bytes) noexcept {
    try {
        const auto doc = bounded_json::parse(bytes);
        if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
        UAPayload p;
        // Each pair is a copy, but its second half points into p, so the assignment below reaches
        // the payload.
        for (auto [key, field] : {std::pair{"webKitVersion", &p.webKitVersion},
                                  {"chromeVersion", &p.chromeVersion},
                                  {"edgeVersion", &p.edgeVersion},
                                  {"iOSVersion", &p.iOSVersion},
                                  {"mobileBuild", &p.mobileBuild},
                                  {"safariBuild", &p.safariBuild}}) {
            auto it = doc.find(key);
            if (it == doc.end() || !it->is_string()) return std::nullopt;
            *field = withoutControls(it->get<std::string>());
        }
        return p;
    } catch (...) {
        // The function is noexcept, so an exception that got out would end the process.
        return std::nullopt;
    }
}

} // namespace tav
