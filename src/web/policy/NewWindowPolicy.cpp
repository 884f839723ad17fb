/*
 * Settles a new-window request in two stages: the address is rewritten first, then the rules are
 * matched against the rewritten address, so a rewrite can change which rule applies. The outcome
 * starts as "nothing" and stays so unless a rule gives it another action. No state is kept; the
 * caller clears the flag and opens what was chosen.
 */
#include "web/policy/NewWindowPolicy.hpp"

#include "pads/PadController.hpp"
#include "recipes/UrlConditionEvaluator.hpp"

namespace tav {

namespace {
constexpr double kMinimumWindowWidth = 300;
constexpr double kMinimumWindowHeight = 200;
} // namespace

Rect newWindowFrame(const WindowFeatures& features) {
    // An all-zero frame tells the caller that there is nothing to apply.
    if (!features.allowsResizing) return {};
    Rect frame{features.x, features.y, features.width, features.height};
    // Zero means no size was given and stays zero: 120 × 0 becomes 300 × 0, not 300 × 200.
    if (frame.width > 0 && frame.width < kMinimumWindowWidth) frame.width = kMinimumWindowWidth;
    if (frame.height > 0 && frame.height < kMinimumWindowHeight) frame.height = kMinimumWindowHeight;
    return frame;
}

std::string applyUrlMods(const std::vector<UrlMod>& mods, const std::string& address,
                         const std::optional<std::string>& currentPageURL) {
    for (const UrlMod& mod : mods) {
        // Conditions are tested on the original address, so rewrites do not chain. One whose
        // result does not parse is passed over and the next gets its turn.
        if (!mod.funcVal || !evaluateUrlCondition(address, mod.urlCond, currentPageURL)) continue;
        const std::string rewritten = mod.funcVal(address);
        if (isParsableAddress(rewritten)) return rewritten;
    }
    return address;
}

NewWindowOutcome decideNewWindow(const NewWindowRequest& request, const NewWindowContext& context) {
    NewWindowOutcome outcome;
    if (!context.recordsPresent || !request.address) return outcome;
    outcome.address = applyUrlMods(context.urlMods, *request.address, request.currentPageURL);
    // The flag is read into this value before the outcome reports it as consumed, so it still
    // counts for this request.
    const bool external = context.alwaysOpenExternal.value_or(false) || context.openInBrowserFlag;
    outcome.consumeFlag = true;
    if (request.targetsMainFrame) return outcome;

    // An empty window has no address to give the browser, so the outside actions fall back to a
    // pad.
    const bool empty = outcome.address.empty();
    for (const UrlRule& rule : context.rules) {
        if (!evaluateUrlCondition(outcome.address, rule.urlCond, request.currentPageURL)) continue;
        switch (rule.actionType) {
        case UrlActionType::OpenExternalBrowser:
            outcome.action = empty ? NewWindowAction::subPad : NewWindowAction::openExternal;
            break;
        case UrlActionType::OpenExternalBrowserWithNewPad:
            outcome.action = empty ? NewWindowAction::subPad : NewWindowAction::openExternalAndPad;
            break;
        case UrlActionType::OpenLocal:
        case UrlActionType::OpenNewPad:
        case UrlActionType::Default:
            if (!external)
                outcome.action = NewWindowAction::subPad;
            else
                outcome.action = empty ? NewWindowAction::catcherPad : NewWindowAction::openExternal;
            break;
        case UrlActionType::Download:
            outcome.action = NewWindowAction::loadInOpener;
            break;
        case UrlActionType::Ignore:
            outcome.action = NewWindowAction::nothing;
            break;
        }
        return outcome;
    }
    return outcome;
}

} // namespace tav
