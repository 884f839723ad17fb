#pragma once
// The one way a value enters page script text: as a JSON string literal that stays a single literal inside
// JavaScript source and inside an HTML <script> element, whatever bytes the value holds.
#include <string>
#include <string_view>

namespace tav {

// Quotes, backslashes and control characters are escaped; everything outside ASCII is written as \uXXXX
// (so U+2028 and U+2029 cannot end a line of script); "<" becomes \u003c so no "</script>" or "<!--" can
// close or confuse an enclosing element. Invalid UTF-8 becomes U+FFFD. Ordinary ids come out as "id".
std::string jsStringLiteral(std::string_view text);

} // namespace tav
