#pragma once
// Registrable-domain questions about addresses, answered from the public suffix list compiled into libpsl
// (never downloaded).
#include <string>
#include <string_view>

namespace tav {

class URLHelper {
  public:
    URLHelper() = delete;

    // Both addresses parse and either share their registrable domain or both lack one.
    static bool sameRegistrableDomain(std::string_view first, std::string_view second);

    // The registrable domain with its subdomain kept unless that is exactly "www"; "" when there is none.
    static std::string hostWithoutWWW(std::string_view address);
};

} // namespace tav
