#pragma once
// Kept apart from the web view: the state headers it reads would clash with the recipe headers there.
#include <string>

namespace tav {

// A built-in identity's text for its stored name; any other text is used as it is.
std::string userAgentText(const std::string& userAgent);

} // namespace tav
