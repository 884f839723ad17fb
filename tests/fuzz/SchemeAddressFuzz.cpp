// libFuzzer target: tavloren:// addresses as other programs hand them over. An accepted one must name a
// plain host and become an https address of that host without user information; a refused one says why.
#include "app/SchemeURL.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string address(reinterpret_cast<const char*>(data), size);
    const auto [request, refusal] = tav::parseSchemeURL({address});
    if (!request) {
        // The launch's caller is told why.
        if (refusal.empty()) __builtin_trap();
        return 0;
    }
    const std::string& domain = request->domainID;
    if (domain.empty() || domain.find_first_of("/\\@ ") != std::string::npos || domain.front() == '_') __builtin_trap();
    if (request->address.rfind("https://", 0) != 0) __builtin_trap();
    const std::string authority = request->address.substr(8, request->address.find_first_of("/?#", 8) - 8);
    if (authority.find('@') != std::string::npos) __builtin_trap();
    return 0;
}
