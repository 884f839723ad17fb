#pragma once
// Whether a navigation rule's condition holds for an address. Pure, so the rules can be checked without a
// web view; web content wraps it with the page the pad currently shows.
#include "recipes/UrlRule.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// Registrable-domain comparison of two addresses. The domain helpers register the real one at start-up;
// until then two addresses count as the same domain only when their hosts are equal.
using SameRegistrableDomain = std::function<bool(std::string_view, std::string_view)>;
void setSameRegistrableDomain(SameRegistrableDomain test);
bool sameRegistrableDomain(std::string_view a, std::string_view b);

// currentPageURL is absent while the pad shows no page.
bool evaluateUrlCondition(const std::string& address, const UrlCondition& condition,
                          const std::optional<std::string>& currentPageURL);

// True when the pattern compiles (GRegex, default flags).
bool isValidUrlPattern(const std::string& pattern);

} // namespace tav
