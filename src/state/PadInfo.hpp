#pragma once
// The stored record of one pad, and the insertion-ordered map of all pads.
#include "state/PadPosition.hpp"
#include "state/PadState.hpp"
#include "state/Rect.hpp"

#include <tsl/ordered_map.h>

#include <optional>
#include <string>

namespace tav {

inline constexpr const char* kIndexPageID = "_____indexPage";
inline constexpr const char* kLocalFilePrefix = "__LOCAL__";

struct PadInfo {
    std::string padID;
    std::string domainID;
    std::string workspaceID;
    bool isMainPad = true;
    std::string padURL;
    std::optional<std::string> padOrigURL = std::string();
    std::string padPrimaryIcon;
    std::string padSecondaryIcon;
    std::string padTitle;
    PadState padState = PadState::Normal;
    PadPosition padPosition;
    Rect padFrame;
    bool hideOnBlur = true;
    bool followWorkspace = true;
    double alpha = 1.0;
    double zoom = 0.9;
    bool hasNotification = false;
    std::optional<bool> offloaded = false;

    bool operator==(const PadInfo&) const = default;
};

// Erase with erase(), never unordered_erase(): the latter moves the last pad into the hole.
using PadInfoMap = tsl::ordered_map<std::string, PadInfo>;

} // namespace tav
