#pragma once
#include <string>

namespace tav {

// One favourite of the index page.
struct UserRecipeInfo {
    std::string domainID;
    std::string title;
    std::string icon;
    std::string url;

    bool operator==(const UserRecipeInfo&) const = default;
};

} // namespace tav
