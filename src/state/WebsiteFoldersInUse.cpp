/*
 * Tells whether a website data folder is still named, looking first in the list of names, then in
 * the kept copies' texts.
 */
#include "state/WebsiteFoldersInUse.hpp"

#include <algorithm>

namespace tav {

bool WebsiteFoldersInUse::covers(std::string_view folder) const {
    if (std::find(names.begin(), names.end(), folder) != names.end()) return true;
    // With the quotes, folder ab does not match inside "abc".
    const std::string quoted = "\"" + std::string(folder) + "\"";
    return std::any_of(keptCopies.begin(), keptCopies.end(),
                       [&](const std::string& text) { return text.find(quoted) != std::string::npos; });
}

} // namespace tav
