#pragma once
// What a pad does with a page's navigations and responses, decided without the engine: the recipe's
// address rules, the scheme filter, the one-shot "open outside" flag and the workspace's "always open
// outside" choice. The web view feeds in what the engine reports and carries out the outcome.
#include "recipes/UrlRule.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

enum class PolicyDecision { cancel, allow, download };

enum class NavigationKind { linkActivated, backForward, other };

struct NavigationInput {
    NavigationKind kind = NavigationKind::linkActivated;
    // False for a request the page wants in a new window.
    bool hasTargetFrame = true;
    bool controlHeld = false;
    unsigned mouseButton = 0; // 1 primary, 2 middle
    std::optional<std::string> address;
    bool userGesture = false;
    std::optional<std::string> currentPageURL;
};

struct NavigationContext {
    // The pad's record, its workspace's preferences and its recipe all exist.
    bool recordsPresent = false;
    std::optional<bool> alwaysOpenExternal;
    std::vector<UrlRule> rules;
    std::string recipeID;
    bool openInBrowserFlag = false;
};

struct NavigationOutcome {
    PolicyDecision decision = PolicyDecision::cancel;
    std::optional<std::string> openExternal;
    bool openExternalByUserClick = false;
    std::optional<std::string> loadHere;
    std::optional<std::string> openSubPad; // under the recipe's id
    bool consumeFlag = false;
    bool restoreIcon = false;

    bool operator==(const NavigationOutcome&) const = default;
};

NavigationOutcome decideNavigation(const NavigationInput& input, const NavigationContext& context);

bool isSchemePadsLoad(const std::string& scheme);

struct ResponseInput {
    bool isHTTP = true;
    std::optional<std::string> contentDisposition;
    bool mimeTypeSupported = true;
    std::optional<std::string> mimeType;
};

PolicyDecision decideResponse(const ResponseInput& input);

// A failed provisional load marks the pad errored, except the engine's "interrupted by a policy change"
// that cancelled and downloaded navigations produce.
inline constexpr int kLoadInterruptedByPolicyChange = 102;
bool loadFailureMarksErrored(int errorCode);

// The icon recorded at the deepest history position not below the current one.
std::optional<std::string> iconForBackListLength(const std::map<int, std::string>& iconCache, int backListLength);

} // namespace tav
