#pragma once
// The stored values a pad web view reads, and the stored state's answers (kept apart from the recipe
// headers, whose geometry types the state's own would clash with).
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct WebPadInfo {
    std::string domainID;
    std::string workspaceID;
    bool isMainPad = false;
    std::string padTitle;
};

struct WebWorkspacePrefs {
    std::optional<bool> privateMode;
    bool badgeOnly = false;
    std::optional<bool> alwaysOpenExternal;
};

namespace storedweb {
std::optional<WebPadInfo> padInfo(const std::string& padID);
std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID);
bool enableFullScreen();
std::string indexPagePrefsJSON();
// Every stored pad's address and original address, as stored.
std::vector<std::string> padAddresses();
// A built-in identity's text for its stored name; any other text is used as it is.
std::string userAgentText(const std::string& userAgent);
} // namespace storedweb

} // namespace tav
