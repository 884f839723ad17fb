#pragma once
// The bootstrap script every top-level pad page receives at document start: it creates window.__pad (the
// pad's identity and the recipe hooks), runs the recipe script's window.__loadRecipe against it, and drives
// the start, load and unload hooks.
#include <string>
#include <string_view>

namespace tav {

struct PadInfo;
class PadRecipe;

class GlobalScript {
  public:
    GlobalScript() = delete;

    // The script for one pad: the application id, the pad's main flag and id, and its workspace id as the
    // page sees it (shownWorkspaceID with the recipe's id).
    static std::string makeBootstrapScript(const PadInfo& pad, const PadRecipe& recipe);

    // Every inserted text goes through jsStringLiteral; padIsMain is a bare boolean.
    static std::string makeBootstrapScript(std::string_view bundleID, bool padIsMain, std::string_view padID,
                                           std::string_view shownWorkspaceID);
};

} // namespace tav
