/*
 * Turns a loosely typed JSON message from the page shim into a note, or into nothing when its id
 * or an address is unusable. Numbers arrive as text and go through a strict sign-and-digits
 * reader, while language and direction are reduced to accepted forms or left empty. The other
 * texts are cut to length rather than refused, and the workspace and view hash come from the
 * caller, not the message.
 */
#include "web/notifications/ShimNotification.hpp"

#include "platform/TextBound.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

namespace tav {

namespace {

struct SignedDigits {
    bool negative = false;
    std::string digits;
};

// Separates the sign because from_chars accepts no plus, and a minus only for signed types. "+7"
// gives 7; "", "-" and "--5" give nothing.
std::optional<SignedDigits> splitSign(const std::string& text) {
    SignedDigits out;
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        out.negative = text[0] == '-';
        at = 1;
    }
    out.digits = text.substr(at);
    if (out.digits.empty()) return std::nullopt;
    for (char c : out.digits)
        if (c < '0' || c > '9') return std::nullopt;
    return out;
}

// The whole text as a T; nothing when it does not fit.
template <class T> std::optional<T> whole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An overflow sets the error, and a stop before the end means leftover characters; either
    // refuses the text instead of returning part of it.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The parameter is an unsigned char because isalnum is undefined for negative values, and the 0x80
// test keeps out letters that a locale might add.
bool isSubtag(std::string_view part) {
    return !part.empty() && part.size() <= 8 &&
           std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalnum(c) && c < 0x80; });
}

// Subtags of one to eight letters or digits joined by hyphens, else nothing. A longer tag loses whole subtags
// from its end, and then a trailing single-character one, whose meaning lies in what followed it.
std::string languageTag(const std::string& text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t hyphen = text.find('-', start);
        const auto part =
            std::string_view(text).substr(start, hyphen == std::string::npos ? text.npos : hyphen - start);
        // An empty part fails too, so empty text, a leading or trailing hyphen and a doubled one
        // all refuse the whole tag.
        if (!isSubtag(part)) return {};
        parts.push_back(part);
        if (hyphen == std::string::npos) break;
        start = hyphen + 1;
    }
    std::size_t length = text.size();
    // Each removal also takes the hyphen before the part. If the bound were 12, "en-Latn-x-abc"
    // (13) would lose "abc" and become 9 long, then lose the dangling "x" and end as "en-Latn".
    // The first subtag is never removed here, which is why the length is tested once more below.
    while (parts.size() > 1 && (length > NotificationInfo::kMaxLangCharacters || parts.back().size() == 1)) {
        length -= parts.back().size() + 1;
        parts.pop_back();
    }
    return length > NotificationInfo::kMaxLangCharacters ? std::string() : text.substr(0, length);
}

std::string textDirection(const std::string& text) {
    return text == "auto" || text == "ltr" || text == "rtl" ? text : std::string();
}

} // namespace

std::optional<std::uint64_t> readUnsigned64(const std::string& text) {
    const auto parts = splitSign(text);
    if (!parts) return std::nullopt;
    const auto value = whole<std::uint64_t>(parts->digits);
    // "-0" reads as 0, while "-5" gives nothing rather than wrapping to a huge number.
    if (!value || (parts->negative && *value != 0)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> readSigned64(const std::string& text) {
    const auto parts = splitSign(text);
    if (!parts) return std::nullopt;
    // The minus is put back before parsing because the lowest value has no positive counterpart:
    // 9223372036854775808 alone does not fit, but with its minus it does.
    return whole<std::int64_t>(parts->negative ? "-" + parts->digits : parts->digits);
}

std::optional<NotificationInfo> notificationFromShimMessage(const nlohmann::json& message, const WebPadInfo& pad,
                                                            std::int64_t viewHash) {
    if (!message.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = message.find(key);
        if (it == message.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const auto idText = text("id");
    if (!idText) return std::nullopt;
    // An address over the bound refuses the whole note, since a cut address would name something
    // else. An absent one passes and later becomes empty.
    for (const char* key : {"iconurl", "origin"})
        if (const auto address = text(key); address && !text_bound::fits(*address, "notification " + std::string(key)))
            return std::nullopt;
    const auto id = readUnsigned64(*idText);
    if (!id) return std::nullopt;

    NotificationInfo note;
    note.workspaceID = pad.workspaceID;
    // The pad's title stands in only when the message has no text title; an empty title stays
    // empty.
    note.title = text_bound::cut(text("title").value_or(pad.padTitle), NotificationInfo::kMaxTitleCharacters);
    note.tag = text_bound::cut(text("tag").value_or(""), NotificationInfo::kMaxTitleCharacters);
    note.body = text_bound::cut(text("body").value_or(""), NotificationInfo::kMaxBodyCharacters);
    note.iconurl = text("iconurl").value_or("");
    note.id = *id;
    const auto typeText = text("type");
    // An absent or unreadable type falls back to 0 and, unlike a bad id, does not refuse the note.
    note.type = typeText ? readSigned64(*typeText).value_or(0) : 0;
    note.hash = viewHash;
    note.origin = text("origin").value_or("");
    note.lang = languageTag(text("lang").value_or(""));
    note.dir = textDirection(text("dir").value_or(""));
    note.time = std::chrono::system_clock::now();
    note.read = false;
    note.shim = true;
    return note;
}

} // namespace tav
