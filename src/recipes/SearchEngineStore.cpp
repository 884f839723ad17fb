/*
 * Parses the compiled-in engine table once, on first use, and tests addresses against it.
 */
#include "recipes/SearchEngineStore.hpp"

#include "platform/Log.hpp"
#include "recipes/SearchEnginesData.inc"

namespace tav {
namespace {

SearchEngineStore::Engines build() {
    SearchEngineStore::Engines engines;
    // With exceptions turned off, broken JSON gives a value that is not an array, so the table
    // stays empty.
    const auto list = nlohmann::json::parse(kSearchEnginesJSON, nullptr, false);
    if (list.is_array()) {
        for (const auto& entry : list) {
            // emplace keeps the first engine when an id is repeated.
            if (auto info = SearchEngineInfo::fromJSON(entry)) engines.emplace(info->id, *info);
        }
    }
    if (engines.empty()) log::critical("the built-in search engine table is empty");
    return engines;
}

} // namespace

const SearchEngineStore::Engines& SearchEngineStore::engines() {
    static const Engines table = build();
    return table;
}

bool SearchEngineStore::isSearchPage(std::string_view address) {
    // Compares by case-sensitive prefix, so an engine with an empty query address would match
    // everything.
    for (const auto& [id, info] : engines())
        if (address.starts_with(info.queryURL)) return true;
    return false;
}

} // namespace tav
