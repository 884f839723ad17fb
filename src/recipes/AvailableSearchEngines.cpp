/*
 * Takes the region from the messages locale and lists the store's engines in their order, leaving
 * out "baidu" unless the region is "CN".
 */
#include "recipes/AvailableSearchEngines.hpp"

#include "recipes/SearchEngineStore.hpp"

#include <clocale>

namespace tav {

std::optional<std::string> regionCodeFromLocaleName(const std::string& localeName) {
    const auto underscore = localeName.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    const auto end = localeName.find_first_of(".@", underscore + 1);
    // For "de_AT.UTF-8" the underscore is at 2 and the dot at 5, giving two characters from 3,
    // "AT". Without a suffix the rest is taken.
    std::string region = localeName.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    if (region.empty()) return std::nullopt;
    return region;
}

std::vector<SearchEngineInfo> availableSearchEngines(const std::optional<std::string>& regionCode) {
    std::vector<SearchEngineInfo> engines;
    for (const auto& [id, engine] : SearchEngineStore::engines())
        if (id != "baidu" || regionCode == "CN") engines.push_back(engine);
    return engines;
}

std::vector<SearchEngineInfo> availableSearchEngines() {
    // A null locale argument only queries the setting; it changes nothing.
    const char* name = std::setlocale(LC_MESSAGES, nullptr);
    return availableSearchEngines(regionCodeFromLocaleName(name ? name : ""));
}

} // namespace tav
