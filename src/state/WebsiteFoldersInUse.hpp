#pragma once
// The website data folders the start-up's clean-up must keep: each one a stored pad or workspace names, and each
// one a kept copy of a damaged pads or workspaces document still names, since the user may put that copy back.
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct WebsiteFoldersInUse {
    std::vector<std::string> names;
    // The copies' texts as kept; a damaged copy cannot be read as a document, so a folder counts as named when its
    // name appears in one as a JSON string.
    std::vector<std::string> keptCopies;

    bool covers(std::string_view folder) const;
};

} // namespace tav
