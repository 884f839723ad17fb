/*
 * Two ways of cleaning outside text, differing in what survives. text() first repairs the UTF-8
 * and then replaces control characters, so the original bytes are lost; escaped() reads the raw
 * bytes and keeps their values as hex. hasControlOrSpace() changes nothing and tests single bytes,
 * so it does not look for C1 characters.
 */
#include "platform/PrintableText.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>

#include <algorithm>

namespace tav::printable {

namespace {

bool isControl(gunichar c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

} // namespace

std::string text(std::string_view input, bool keepLineBreaks) {
    const GChars valid(g_utf8_make_valid(input.data(), static_cast<gssize>(input.size())));
    std::string out;
    out.reserve(input.size());
    for (const gchar* p = valid.get(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        // Looking at p[1] is fine at the end, where the terminator stands. "a\r\nb" becomes
        // "a\nb", while a lone carriage return becomes a space.
        if (keepLineBreaks && c == '\r' && p[1] == '\n') continue;
        if (keepLineBreaks && c == '\n') {
            out += '\n';
        } else if (isControl(c)) {
            out += ' ';
        } else {
            const gchar* next = g_utf8_next_char(p);
            out.append(p, static_cast<std::size_t>(next - p));
        }
    }
    return out;
}

std::string escaped(std::string_view input) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(input.size());
    const char* p = input.data();
    const char* end = p + input.size();
    while (p < end) {
        const auto byte = static_cast<unsigned char>(*p);
        // One byte is escaped per pass: U+0085, stored as C2 85, gives %C2, then 85 alone starts
        // no character and gives %85. A '%' already in the input is kept as it is.
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        // A byte that starts no whole character, or a character no log line should hold.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || isControl(c) || c == ' ') {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
            ++p;
            continue;
        }
        const char* next = g_utf8_next_char(p);
        out.append(p, static_cast<std::size_t>(next - p));
        p = next;
    }
    return out;
}

bool hasControlOrSpace(std::string_view input) {
    return std::any_of(input.begin(), input.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte <= 0x20 || byte == 0x7f;
    });
}

} // namespace tav::printable
