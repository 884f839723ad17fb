/*
 * Holds the application's preferences as one plain value that can be compared and copied. The
 * member initialisers make a fresh object usable before a stored document is read. Preferences
 * declared optional can be empty after reading, and the OrDefault readers then supply the value
 * from global_defaults.
 */
#pragma once
#include "state/GlobalPrefDefaults.hpp"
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
    // The load in GlobalPrefsStore puts no default back here, so code that reads this must cope
    // with an empty value.
    std::optional<bool> showIconAtDock = false;
    // Key code and Carbon modifier mask; only a list of exactly two counts as a shortcut.
    std::vector<std::int64_t> shortcutCombo;
    // Empty and false differ: an empty disableBothEdgeSlide reads as true through its OrDefault
    // reader, while a stored false stays false.
    std::optional<bool> disableMouseSlide = global_defaults::disableMouseSlide;
    std::optional<bool> disableBothEdgeSlide = global_defaults::disableBothEdgeSlide;
    std::optional<bool> fasterSlide = global_defaults::fasterSlide;
    std::optional<std::int64_t> currScreenNumber = global_defaults::currScreenNumber;
    std::optional<MultiScreenBehavior> multiScreenBehavior = global_defaults::multiScreenBehavior;
    std::optional<PadTriggerPlace> padTriggerPlace = global_defaults::padTriggerPlace;

    bool disableMouseSlideOrDefault() const { return disableMouseSlide.value_or(global_defaults::disableMouseSlide); }
    bool disableBothEdgeSlideOrDefault() const {
        return disableBothEdgeSlide.value_or(global_defaults::disableBothEdgeSlide);
    }
    bool fasterSlideOrDefault() const { return fasterSlide.value_or(global_defaults::fasterSlide); }
    MultiScreenBehavior multiScreenBehaviorOrDefault() const {
        return multiScreenBehavior.value_or(global_defaults::multiScreenBehavior);
    }
    PadTriggerPlace padTriggerPlaceOrDefault() const {
        return padTriggerPlace.value_or(global_defaults::padTriggerPlace);
    }

    // Compares the optionals as they are held: an empty fasterSlide differs from one holding
    // false, although fasterSlideOrDefault() gives false for both.
    bool operator==(const GlobalPrefs&) const = default;
};

} // namespace tav
