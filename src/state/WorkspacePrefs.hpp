#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct WorkspacePrefs {
    std::string id;
    bool badgeOnly = false;
    bool playSound = true;
    bool noteHistory = false;
    bool mobileMode = false;
    std::vector<std::int64_t> shortcutCombo;
    std::optional<bool> privateMode;
    std::optional<bool> autoRefresh;
    // Answers given before they were kept per origin: only a block still counts, for every origin.
    std::optional<bool> locationEnabled;
    std::optional<bool> mediaEnabled;
    std::optional<bool> alwaysOpenExternal;
    // A UserAgent raw value or a literal identity text.
    std::optional<std::string> userAgent;
    // The answers to pages' location and camera requests, by asking origin ("https://host[:port]").
    std::map<std::string, bool> locationOrigins;
    std::map<std::string, bool> mediaOrigins;

    bool operator==(const WorkspacePrefs&) const = default;
};

} // namespace tav
