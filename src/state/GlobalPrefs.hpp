#pragma once
#include "state/MultiScreenBehavior.hpp"
#include "state/PadPosition.hpp"
#include "state/PadState.hpp"
#include "state/PadTriggerPlace.hpp"
#include "state/Rect.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct GlobalPrefs {
    bool hideAllIcons = false;
    bool followWorkspace = true;
    bool autoHideOtherWorkspacePads = true;
    bool blackWhiteStatusIcon = false;
    Rect mainFrame;
    PadState mainState = PadState::Normal;
    PadPosition mainPosition;
    std::string currFocusedWorkspace;
    bool autoSlideOut = true;
    bool autoMute = false;
    bool enableFullScreen = true;
    bool hideStatusIcon = false;
    bool launchAtLogin = false;
    std::optional<bool> showIconAtDock = false;
    // Key code and Carbon modifier mask; only a list of exactly two counts as a shortcut.
    std::vector<std::int64_t> shortcutCombo;
    std::optional<bool> disableMouseSlide = false;
    std::optional<bool> disableBothEdgeSlide = true;
    std::optional<bool> fasterSlide = false;
    std::optional<std::int64_t> currScreenNumber = 0;
    std::optional<MultiScreenBehavior> multiScreenBehavior = MultiScreenBehavior::followMouse;
    std::optional<PadTriggerPlace> padTriggerPlace = PadTriggerPlace::Edge;

    bool operator==(const GlobalPrefs&) const = default;
};

} // namespace tav
