#pragma once
// What a pad does with a page's request for a new window, decided without the engine: the recipe's
// address rewrites, the one-shot "open outside" flag and the workspace's "always open outside" choice, then
// the first of the recipe's rules that holds. The web view carries the outcome out.
#include "platform/Geometry.hpp"
#include "recipes/UrlRule.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tav {

// The window a page asked for: its geometry counts only when it asked for a resizable window; a positive
// size is raised to at least 300 × 200.
struct WindowFeatures {
    bool allowsResizing = false;
    double x = 0, y = 0, width = 0, height = 0;
};
Rect newWindowFrame(const WindowFeatures& features);

// The first rewrite whose condition holds and whose result is an address replaces the address.
std::string applyUrlMods(const std::vector<UrlMod>& mods, const std::string& address,
                         const std::optional<std::string>& currentPageURL);

enum class NewWindowAction {
    nothing,
    subPad,             // a pad for the window; the engine loads the page into it
    openExternal,       // the address goes to the default browser; no window
    openExternalAndPad, // to the default browser, and a pad that closes itself once it loads its own address
    catcherPad,         // an empty window: a tiny pad whose first address goes to the browser
    loadInOpener,       // the opener loads the address, so its response policy may download it
};

struct NewWindowRequest {
    // None: the request carried no address at all; "" is a window opened empty.
    std::optional<std::string> address;
    bool targetsMainFrame = false;
    std::optional<std::string> currentPageURL;
};

struct NewWindowContext {
    // The opener's record, its workspace's preferences and its recipe all exist.
    bool recordsPresent = false;
    std::optional<bool> alwaysOpenExternal;
    bool openInBrowserFlag = false;
    std::vector<UrlMod> urlMods;
    std::vector<UrlRule> rules;
};

struct NewWindowOutcome {
    NewWindowAction action = NewWindowAction::nothing;
    std::string address;
    // The opener's one-shot flag is used up, whatever follows.
    bool consumeFlag = false;
    bool operator==(const NewWindowOutcome&) const = default;
};

NewWindowOutcome decideNewWindow(const NewWindowRequest& request, const NewWindowContext& context);

inline constexpr const char* kClosePadAddress = "tavloren:close";
// Where the catcher pad waits: far enough to be out of the way, small enough not to be seen.
inline constexpr Rect kCatcherPadFrame{1, 1, 1, 1};

} // namespace tav
