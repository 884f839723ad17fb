/*
 * Turns plain values into decisions and keeps no state between calls. A navigation passes a fixed
 * series of checks and the first that applies settles it: missing records, the kind of navigation,
 * a plain click inside a frame, the scheme filter, the one-shot flag, the workspace choice, then
 * the recipe's rules in order. Responses, load failures and icons are judged separately from their
 * own inputs.
 */
#include "web/policy/NavigationPolicy.hpp"

#include "recipes/UrlConditionEvaluator.hpp"
#include "web/engine/SecurityOrigin.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tav {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of a long address
// is not scanned.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // holding a non-ASCII byte can be.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

NavigationOutcome decided(PolicyDecision decision) {
    NavigationOutcome outcome;
    outcome.decision = decision;
    return outcome;
}

// The decision is cancel, so the pad does not also load the address it sends outside.
NavigationOutcome openOutside(const std::string& address, bool byUserClick) {
    NavigationOutcome outcome = decided(PolicyDecision::cancel);
    outcome.openExternal = address;
    outcome.openExternalByUserClick = byUserClick;
    return outcome;
}

} // namespace

// The comparison is exact: "http" is found, "HTTP" is not, so the scheme has to arrive in lower
// case.
bool isSchemePadsLoad(const std::string& scheme) {
    static constexpr std::array<std::string_view, 6> kSchemes = {"data",       "file", "about",
                                                                 "javascript", "http", "https"};
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

NavigationOutcome decideNavigation(const NavigationInput& input, const NavigationContext& context) {
    if (!context.recordsPresent) return decided(PolicyDecision::cancel);

    // Only activated links are filtered. Reloads, scripted loads and history steps pass here
    // without using up the one-shot flag.
    if (input.kind != NavigationKind::linkActivated) {
        NavigationOutcome outcome = decided(PolicyDecision::allow);
        outcome.restoreIcon = input.kind == NavigationKind::backForward;
        return outcome;
    }

    // Control or the middle button takes even a link with a target frame past this branch, to the
    // flag and the rules.
    const bool plainInFrame = input.hasTargetFrame && !input.controlHeld && input.mouseButton != 2;
    if (plainInFrame) {
        if (!input.address) return decided(PolicyDecision::allow);
        const std::string& address = *input.address;
        // This has to precede the scheme filter: "blob" is not among the loadable schemes and
        // would go outside, while "data" is and would be shown instead of downloaded.
        if (startsWith(address, "blob:") || startsWith(address, "data:")) return decided(PolicyDecision::download);
        // A plain mailto: or tel: click would otherwise fail the load and mark the pad errored.
        const auto scheme = addressScheme(address);
        if (!scheme || !isSchemePadsLoad(*scheme)) return openOutside(address, input.userGesture);
        return decided(PolicyDecision::allow);
    }

    if (!input.address) return decided(PolicyDecision::cancel);
    const std::string& address = *input.address;
    const auto scheme = addressScheme(address);
    if (!scheme || !isSchemePadsLoad(*scheme)) return openOutside(address, input.userGesture);

    // The flag is consumed only here, so a link that the scheme filter already sent outside leaves
    // it set for the next one.
    if (context.openInBrowserFlag) {
        NavigationOutcome outcome = openOutside(address, input.userGesture);
        outcome.consumeFlag = true;
        return outcome;
    }
    if (context.alwaysOpenExternal.value_or(false)) return openOutside(address, input.userGesture);

    for (const UrlRule& rule : context.rules) {
        if (!evaluateUrlCondition(address, rule.urlCond, input.currentPageURL)) continue;
        // The condition is tested on the original address; the rewrite affects only the outcomes
        // that carry an address. Download and Default let the engine go on with its own request.
        const std::string rewritten = rule.urlCond.mod ? rule.urlCond.mod(address) : address;
        switch (rule.actionType) {
        case UrlActionType::OpenExternalBrowser:
        case UrlActionType::OpenExternalBrowserWithNewPad:
            return openOutside(rewritten, input.userGesture);
        case UrlActionType::OpenLocal: {
            NavigationOutcome outcome = decided(PolicyDecision::cancel);
            outcome.loadHere = rewritten;
            return outcome;
        }
        case UrlActionType::OpenNewPad: {
            NavigationOutcome outcome = decided(PolicyDecision::cancel);
            outcome.openSubPad = rewritten;
            return outcome;
        }
        case UrlActionType::Download:
            return decided(PolicyDecision::download);
        case UrlActionType::Ignore:
            return decided(PolicyDecision::cancel);
        case UrlActionType::Default:
            return decided(PolicyDecision::allow);
        }
    }
    return decided(PolicyDecision::allow);
}

PolicyDecision decideResponse(const ResponseInput& input) {
    if (input.isHTTP && input.contentDisposition && startsWithNoCase(*input.contentDisposition, "attachment"))
        return PolicyDecision::download;
    // An unsupported "application/zip" is downloaded, but unsupported "text/html" or a response
    // without a type is still allowed.
    if (!input.mimeTypeSupported && input.mimeType && *input.mimeType != "text/html") return PolicyDecision::download;
    return PolicyDecision::allow;
}

bool loadFailureMarksErrored(int errorCode) { return errorCode != kLoadInterruptedByPolicyChange; }

std::optional<std::string> iconForBackListLength(const std::map<int, std::string>& iconCache, int backListLength) {
    // With icons at depths 0 and 3, length 2 tries 2, 1, 0 and returns the one at 0; length 5
    // returns the one at 3.
    for (int key = backListLength; key >= 0; --key) {
        auto it = iconCache.find(key);
        if (it != iconCache.end()) return it->second;
    }
    return std::nullopt;
}

} // namespace tav
