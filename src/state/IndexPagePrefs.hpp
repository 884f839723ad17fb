/*
 * Holds the index page's search engine, suggestion switch and ordered favourites as one comparable
 * value.
 */
#pragma once
#include "state/UserRecipeInfo.hpp"

#include <string>
#include <vector>

namespace tav {

struct IndexPagePrefs {
    std::string searchEngine;
    bool suggestionOn = true;
    std::vector<UserRecipeInfo> favRecipes;

    bool operator==(const IndexPagePrefs&) const = default;
};

} // namespace tav
