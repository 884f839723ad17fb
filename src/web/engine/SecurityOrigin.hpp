#pragma once
// Origins as the engine itself spells them, so what the program records and grants matches what it checks,
// and the scheme an address is written with.
#include <optional>
#include <string>

namespace tav {

// "scheme://host[:port]" of the address (lower case, international hosts in ASCII form, IPv6 in brackets,
// default ports left out); nothing when the engine cannot read one from it.
std::optional<std::string> securityOriginText(const std::string& address);

// The exact scheme (as written, before ':'); absent when the text has none.
std::optional<std::string> addressScheme(const std::string& address);

} // namespace tav
