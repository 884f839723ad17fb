/*
 * Builds the address at which a running version asks for news, and turns the returned document
 * into an update, an error or neither. Its functions keep no state and do no network access. One
 * strict version parser both guards the path component of the address and orders the announced
 * release against the running one. One address test covers both the base and the release page.
 */
#include "platform/UpdateFeed.hpp"

#include "platform/BoundedJson.hpp"
#include "platform/GOwned.hpp"
#include "platform/PrintableText.hpp"

#include <nlohmann/json.hpp>

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace tav {

namespace {

// "1.2.0" gives {1, 2, 0}; "1.", "1..2", "-1" and a part too large for unsigned long give none.
std::optional<std::vector<unsigned long>> versionParts(std::string_view text) {
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::vector<unsigned long> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        unsigned long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The conversion stops at the first non-digit without an error, so the end is compared
        // too: "2-beta" would otherwise pass as 2.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

} // namespace

std::optional<std::string> UpdateFeed::refusal(std::string_view address) {
    const std::string text(address);
    // It reaches the browser's command line: nothing there may end the argument or hide in it.
    if (printable::hasControlOrSpace(text) ||
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return "holds a space, a control or a non-ASCII character";
    const GUriBox uri(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    if (!uri) return "is not an http(s) address";
    const std::string scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    if ((scheme != "http" && scheme != "https") || !host || !*host) return "is not an http(s) address";
    // "https://accounts.example.com@evil.example/" reads as one site and opens another.
    if (g_uri_get_userinfo(uri.get())) return "carries user information";
    return std::nullopt;
}

std::optional<std::string> UpdateFeed::address(std::string_view baseURL, std::string_view bundleVersion) {
    std::string base(baseURL);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // Digits and dots alone get through, so the version cannot add a slash to the path.
    if (base.empty() || refusal(base) || !versionParts(bundleVersion)) return std::nullopt;
    return base + "/release/" + std::string(bundleVersion) + ".json";
}

std::optional<int> UpdateFeed::compareVersions(std::string_view a, std::string_view b) {
    auto left = versionParts(a), right = versionParts(b);
    if (!left || !right) return std::nullopt;
    const std::size_t count = std::max(left->size(), right->size());
    for (std::size_t i = 0; i < count; ++i) {
        // Numbers are compared, not text: "1.10" is above "1.9", and "1.2" equals "1.2.0".
        const unsigned long l = i < left->size() ? (*left)[i] : 0, r = i < right->size() ? (*right)[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

UpdateCheckResult UpdateFeed::read(std::string_view document, std::string_view runningVersion) {
    const auto doc = bounded_json::parse(document);
    const auto field = [&](const char* key) -> std::optional<std::string> {
        // The order matters: indexing a const JSON object by an absent key is undefined.
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) return std::nullopt;
        return doc[key].get<std::string>();
    };
    const auto version = field("version");
    const auto url = field("url");
    if (!version || !url) return {.error = "the update feed is not readable"};
    const auto order = compareVersions(*version, runningVersion);
    if (!order) return {.error = "the update feed names no readable version"};
    // An equal or older release ends here, before its page address is judged, so a bad one is no
    // error then.
    if (*order <= 0) return {};
    if (const auto why = refusal(*url)) return {.error = "the update feed's release page " + *why};
    return {.update = AvailableUpdate{*version, *url}};
}

} // namespace tav
