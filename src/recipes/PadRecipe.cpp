/*
 * Supplies a recipe's fallback behaviour and draws ids for new workspaces. Each lazy getter fills
 * its empty slot with a lambda bound to the recipe and returns the slot by reference, so a caller
 * can call it or assign a replacement. drawNewWorkspaceID goes through that slot, so a replaced
 * generator is used there too.
 */
#include "recipes/PadRecipe.hpp"

#include "recipes/RecipeText.hpp"

namespace tav {

PadRecipe::PadRecipe() : urlRules{UrlRule{}} {}

PadRecipe::CheckDomainID& PadRecipe::funCheckDomainIDSupported() {
    // Capturing this is sound because a recipe cannot be copied or moved. While id is unset, the
    // comparison is false for every domain.
    if (!funCheckDomainIDSupported_) funCheckDomainIDSupported_ = [this](const std::string& d) { return id == d; };
    return funCheckDomainIDSupported_;
}

PadRecipe::GenTooltip& PadRecipe::funcGenTooltip() {
    if (!funcGenTooltip_)
        funcGenTooltip_ = [this](const std::string&, const std::optional<std::string>& t) {
            return defaultGenTooltip(t);
        };
    return funcGenTooltip_;
}

PadRecipe::NewWorkspaceID& PadRecipe::funcGetNewWorkspaceID() {
    if (!funcGetNewWorkspaceID_)
        funcGetNewWorkspaceID_ = [this](RandomSource& random) { return defaultGetNewWorkspaceID(random); };
    return funcGetNewWorkspaceID_;
}

std::string PadRecipe::defaultGenTooltip(const std::optional<std::string>& mainPadTitle) const {
    if (!mainPadTitle) return {};
    // Title "Mail" with main pad title "Inbox" gives "Mail", a line break and "Inbox"; an empty
    // pad title gives "Mail" alone.
    return mainPadTitle->empty() ? title : title + "\n" + *mainPadTitle;
}

std::string PadRecipe::defaultGetNewWorkspaceID(RandomSource& random) const {
    return upperCased(id.value_or("")) + "_" + std::to_string(random.uniformInt(0, 100000));
}

std::string PadRecipe::defaultGetWorkspaceIDFromURL(const std::string& workspaceID, const std::string&) {
    return workspaceID;
}

std::string PadRecipe::defaultGetInitialURL(const std::string&) { return {}; }

std::string drawNewWorkspaceID(PadRecipe& recipe, RandomSource& random,
                               const std::function<bool(const std::string&)>& inUse, int maxDraws) {
    std::string id = recipe.funcGetNewWorkspaceID()(random);
    // The index page is one workspace whose id is always taken; drawing again would never help.
    if (recipe.id == "_____indexPage") return id;
    // The draw above counts as the first, so maxDraws of 64 allows at most 63 more.
    for (int draw = 1; draw < maxDraws && inUse(id); ++draw)
        id = recipe.funcGetNewWorkspaceID()(random);
    return id;
}

} // namespace tav
