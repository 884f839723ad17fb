/*
 * Converts a search engine to and from a JSON object with the same four keys, so what toJSON
 * writes fromJSON reads back as an equal value.
 */
#include "recipes/SearchEngineInfo.hpp"

namespace tav {

nlohmann::json SearchEngineInfo::toJSON() const {
    return {{"id", id}, {"name", name}, {"icon", icon}, {"queryURL", queryURL}};
}

std::optional<SearchEngineInfo> SearchEngineInfo::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> const std::string* {
        auto it = object.find(key);
        return (it != object.end() && it->is_string()) ? it->get_ptr<const std::string*>() : nullptr;
    };
    const auto *id = text("id"), *name = text("name"), *icon = text("icon"), *queryURL = text("queryURL");
    if (!id || !name || !icon || !queryURL) return std::nullopt;
    // The values follow the declaration order of the struct; as all are strings, a swapped pair
    // would still compile.
    return SearchEngineInfo{*id, *name, *icon, *queryURL};
}

} // namespace tav
