#pragma once
// One search engine of the index page's search field.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tav {

struct SearchEngineInfo {
    std::string id;
    std::string name;
    // Only the key of the menu's image cache; never fetched.
    std::string icon;
    // The query text is appended to it.
    std::string queryURL;

    nlohmann::json toJSON() const;
    // All four keys are required strings; anything else gives nothing.
    static std::optional<SearchEngineInfo> fromJSON(const nlohmann::json& object);

    bool operator==(const SearchEngineInfo&) const = default;
};

} // namespace tav
