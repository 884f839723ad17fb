#pragma once
// The stored values the pads read, as the pads see them. PadStore below is the only way the pads reach
// them (DataStorePadStore over the DataStore in the program, a map in tests).
#include "pads/Rect.hpp"
#include "state/GlobalPrefDefaults.hpp"
#include "state/MultiScreenBehavior.hpp"
#include "state/PadInfo.hpp" // kIndexPageID
#include "state/PadPosition.hpp"
#include "state/PadState.hpp"
#include "state/PadTriggerPlace.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tav {

// Positions are PadPosition raw values: left 1, right 2, top 4, bottom 8.
inline bool hasBit(std::int64_t position, std::int64_t bit) { return (position & bit) != 0; }

struct PadInfoView {
    std::string padID;
    std::string domainID;
    std::string workspaceID;
    std::string padURL;
    std::string padOrigURL;
    Rect padFrame;
    double zoom = 0.9;
    std::optional<bool> offloaded;
    bool isMainPad = false;
    double alpha = 1.0;
};

struct WorkspacePrefsView {
    bool playSound = true;
    std::optional<std::string> userAgent;
};

struct PadRecipeView {
    double defaultMinWidth = 0;
    std::string prefUserAgent;
    std::string initialURL; // funcGetInitialURL applied to the workspace id
    Size minimumMainPadSize{400, 300};
    Size maximumMainPadSize{0, 0};
    Size minimumSubPadSize{548, 400};
    Size maximumSubPadSize{0, 0};
};

struct GlobalPrefsView {
    Rect mainFrame;
    PadState mainState = PadState::Minimized;
    std::int64_t mainPosition = 6;
    PadTriggerPlace padTriggerPlace = global_defaults::padTriggerPlace;
    bool fasterSlide = global_defaults::fasterSlide;
    bool autoMute = false;
    MultiScreenBehavior multiScreenBehavior = global_defaults::multiScreenBehavior;
};

// Reads look the records up afresh each time; writes go through the store's setters (which reject
// frames that are not finite).
class PadStore {
  public:
    virtual ~PadStore() = default;
    virtual std::optional<PadInfoView> padInfo(const std::string& padID) const = 0;
    virtual std::optional<PadRecipeView> recipe(const std::string& domainID, const std::string& workspaceID) const = 0;
    virtual std::optional<WorkspacePrefsView> workspacePrefs(const std::string& workspaceID) const = 0;
    virtual GlobalPrefsView globalPrefs() const = 0;

    virtual void setPadFrame(const std::string& padID, const Rect& frame) = 0;
    virtual void setAlpha(const std::string& padID, double alpha) = 0;
    virtual void setMainFrame(const Rect& frame) = 0;
    virtual void setMainState(PadState state) = 0;
    virtual void setMainPosition(std::int64_t position) = 0;
    // While the returned token lives, the store's writes wait, and then go out once: a slide must not wait
    // on the disk.
    virtual std::shared_ptr<void> holdSaves() = 0;
};

} // namespace tav
