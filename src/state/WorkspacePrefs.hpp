#pragma once
#include <cstdint>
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
    std::optional<bool> locationEnabled;
    std::optional<bool> mediaEnabled;
    std::optional<bool> alwaysOpenExternal;
    // A UserAgent raw value or a literal identity text.
    std::optional<std::string> userAgent;

    bool operator==(const WorkspacePrefs&) const = default;
};

} // namespace tav
