#pragma once
// The search engines the index page offers: the Chinese engine only in the region "CN".
#include "recipes/SearchEngineInfo.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tav {

// "ll_CC[.codeset][@modifier]" gives "CC"; "C", "POSIX", "" or a name without a territory give none.
std::optional<std::string> regionCodeFromLocaleName(const std::string& localeName);

// In table order.
std::vector<SearchEngineInfo> availableSearchEngines(const std::optional<std::string>& regionCode);
// For the region of the messages locale in effect.
std::vector<SearchEngineInfo> availableSearchEngines();

} // namespace tav
