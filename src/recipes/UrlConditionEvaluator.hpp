#pragma once
// Whether a navigation rule's condition holds for an address. Pure, so the rules can be checked without a
// web view; web content wraps it with the page the pad currently shows.
#include "recipes/UrlRule.hpp"

#include <optional>
#include <string>

namespace tav {

// currentPageURL is absent while the pad shows no page. The origin-domain kinds compare registrable
// domains over the public suffix list, so mail.example.co.uk and accounts.example.co.uk are one site.
bool evaluateUrlCondition(const std::string& address, const UrlCondition& condition,
                          const std::optional<std::string>& currentPageURL);

// True when the pattern compiles (GRegex, default flags).
bool isValidUrlPattern(const std::string& pattern);

} // namespace tav
