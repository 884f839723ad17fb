/*
 * Splits an address's host into its registrable domain and what precedes it, then compares or
 * prints those parts. Both public methods go through parse, which tells an unusable address from a
 * usable host that has no registrable domain.
 */
#include "recipes/URLHelper.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>
#include <libpsl.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tav {
namespace {

// Both are absent for a host such as an IP address; a subdomain is set only together with a root.
struct DomainParts {
    std::optional<std::string> root;
    std::optional<std::string> subdomain;
};

const psl_ctx_t* domainParser() {
    // Function-local static: created once even when first calls race.
    static const psl_ctx_t* const parser = [] {
        const psl_ctx_t* builtin = psl_builtin();
        if (!builtin) {
            std::fprintf(stderr, "fatal: the built-in public suffix list is missing\n");
            std::abort();
        }
        return builtin;
    }();
    return parser;
}

std::optional<DomainParts> parse(std::string_view address) {
    const std::string text(address);
    const GUriBox uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return std::nullopt;
    const char* rawHost = g_uri_get_host(uri.get());
    if (!rawHost || !*rawHost) return std::nullopt;
    // libpsl and GUri both keep letter case, and a trailing dot names the same host.
    const GChars lowered(g_utf8_strdown(rawHost, -1));
    std::string host(lowered.get());
    // Only one trailing dot is removed; a host that was just a dot becomes empty and is refused.
    if (!host.empty() && host.back() == '.') host.pop_back();
    if (host.empty()) return std::nullopt;

    DomainParts parts;
    // libpsl would call "0.1" the root of 127.0.0.1; an address literal has no registrable domain.
    if (g_hostname_is_ip_address(host.c_str())) return parts;
    const char* root = psl_registrable_domain(domainParser(), host.c_str());
    if (!root) return parts;
    // Copied into a string because libpsl returns a pointer into host, which ends with this
    // function.
    parts.root = root;
    // For "mail.example.co.uk" the host has 18 characters and the root 13, so the first 18 - 13 -
    // 1 = 4 are kept: "mail".
    if (host.size() > parts.root->size() + 1) parts.subdomain = host.substr(0, host.size() - parts.root->size() - 1);
    return parts;
}

} // namespace

// An address that does not parse matches nothing, not even itself.
bool URLHelper::sameRegistrableDomain(std::string_view first, std::string_view second) {
    const auto a = parse(first);
    if (!a) return false;
    const auto b = parse(second);
    if (!b) return false;
    if (!a->root && !b->root) return true;
    if (!a->root || !b->root) return false;
    return *a->root == *b->root;
}

std::string URLHelper::hostWithoutWWW(std::string_view address) {
    const auto parts = parse(address);
    if (!parts || !parts->root) return "";
    if (parts->subdomain && *parts->subdomain != "www") return *parts->subdomain + "." + *parts->root;
    return *parts->root;
}

} // namespace tav
