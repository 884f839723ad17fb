/*
 * Turns the first address handed over into a pad request with an https address, or into a reason
 * for refusing it, and filters a command line for forwarding. Length and control characters are
 * checked before anything is parsed; then parse checks scheme and host and rebuilds the address
 * from its parts.
 */
#include "app/SchemeURL.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "platform/PrintableText.hpp"
#include "platform/TextBound.hpp"

#include <glib.h>

namespace tav {

namespace {

// Each label between dots needs 1 to 63 ASCII letters, digits or hyphens, with no hyphen at either
// end. "a..b" fails on its empty label, while a single dot at the end passes.
bool isHostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '_') return false;
    std::size_t labelLength = 0;
    char previous = '.';
    for (char c : host) {
        if (c == '.') {
            if (labelLength == 0 || previous == '-') return false;
            labelLength = 0;
        } else {
            const bool ldh = g_ascii_isalnum(c) || c == '-';
            if (!ldh || (labelLength == 0 && c == '-') || ++labelLength > 63) return false;
        }
        previous = c;
    }
    return previous != '-';
}

SchemeAnswer parse(const std::string& text) {
    GError* error = nullptr;
    // The flag leaves percent escapes undecoded, and the join below uses it too: a %2F in the path
    // stays %2F.
    const GBox<GUri, g_uri_unref> held(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, &error));
    const GErrorBox failure(error);
    GUri* uri = held.get();
    if (!uri) return {std::nullopt, "it is not an address"};
    const char* scheme = g_uri_get_scheme(uri);
    if (!scheme || g_ascii_strcasecmp(scheme, "tavloren") != 0)
        return {std::nullopt, "it is not a tavloren:// address"};
    const char* hostText = g_uri_get_host(uri);
    const std::string host = hostText ? hostText : "";
    const std::string domainID = host.rfind("www.", 0) == 0 ? host.substr(4) : host;
    if (!isHostName(host) || domainID.empty()) return {std::nullopt, "its host is not a plain host name"};
    // No user information, and the port only when one was given.
    const GChars rebuilt(g_uri_join(G_URI_FLAGS_ENCODED, "https", nullptr, host.c_str(), g_uri_get_port(uri),
                                    g_uri_get_path(uri), g_uri_get_query(uri), g_uri_get_fragment(uri)));
    return {SchemeRequest{domainID, rebuilt.get()}, ""};
}

} // namespace

SchemeAnswer parseSchemeURL(const std::vector<std::string>& uris) {
    if (uris.empty()) return {std::nullopt, "no address was given"};
    if (!text_bound::fits(uris.front(), "tavloren address"))
        return {std::nullopt, "it is longer than " + std::to_string(text_bound::kMaxBytes) + " bytes"};
    auto answer = printable::hasControlOrSpace(uris.front())
                      ? SchemeAnswer{std::nullopt, "it holds spaces or control characters"}
                      : parse(uris.front());
    if (!answer.request) log::warning("Ignored address: " + log::address(uris.front()));
    return answer;
}

std::vector<char*> argumentsFitForForwarding(int argc, char* argv[]) {
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && !g_utf8_validate(argv[i], -1, nullptr)) {
            log::warning("Ignored address: " + log::address(argv[i]));
            continue;
        }
        kept.push_back(argv[i]);
    }
    // Ends the list as argv ends, so its size is one more than the argument count. The pointers
    // still point into argv's strings, which must outlive the list.
    kept.push_back(nullptr);
    return kept;
}

} // namespace tav
