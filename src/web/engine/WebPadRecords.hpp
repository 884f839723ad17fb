#pragma once
// The stored values a pad web view reads (kept apart from the recipe headers, whose geometry types the
// state's own would clash with).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct WebPadInfo {
    std::string domainID;
    std::string workspaceID;
    bool isMainPad = false;
    std::string padTitle;
    double zoom = 1.0;
};

struct WebWorkspacePrefs {
    std::optional<bool> privateMode;
    bool badgeOnly = false;
    std::optional<bool> alwaysOpenExternal;
    // The workspace's answers to pages' requests, by asking origin; an origin not there was never asked.
    std::map<std::string, bool> locationOrigins;
    std::map<std::string, bool> mediaOrigins;
    // Answers from before they were kept per origin: a block still refuses every origin.
    std::optional<bool> locationEnabled;
    std::optional<bool> mediaEnabled;
};

} // namespace tav
