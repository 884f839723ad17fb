#pragma once
// The bootstrap script every top-level pad page receives at document start: it creates window.__pad (the
// pad's identity and the recipe hooks), runs the recipe script's window.__loadRecipe against it, and drives
// the start, load and unload hooks.
#include <string>
#include <string_view>

namespace tav {

class GlobalScript {
public:
    GlobalScript() = delete;

    // Every inserted text goes through jsStringLiteral; padIsMain is a bare boolean.
    static std::string makeBootstrapScript(std::string_view bundleID, bool padIsMain, std::string_view padID,
        std::string_view shownWorkspaceID);
};

} // namespace tav
