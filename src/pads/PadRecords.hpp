#pragma once
// The stored values the pads read, as the pads see them. Stand-in shapes until the store's own records
// are merged; PadStore below is the only way the pads reach them.
#include "pads/Rect.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

// Option set: left 1, right 2, top 4, bottom 8.
enum class PadPosition : int { left = 1, right = 2, top = 4, bottom = 8 };
inline bool hasBit(int position, PadPosition bit) { return (position & static_cast<int>(bit)) != 0; }

enum class PadState : int { Normal = 0, Minimized = 1 };
enum class PadTriggerPlace : int { Edge = 0, Corner = 1 };
enum class MultiScreenBehavior : int { fixed = 0, followMouse = 1 };

inline const std::string kIndexPageID = "_____indexPage";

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
};

struct GlobalPrefsView {
    Rect mainFrame;
    PadState mainState = PadState::Minimized;
    int mainPosition = 6;
    PadTriggerPlace padTriggerPlace = PadTriggerPlace::Edge;
    bool fasterSlide = false;
    bool autoMute = false;
    MultiScreenBehavior multiScreenBehavior = MultiScreenBehavior::fixed;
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
    virtual void setMainFrame(const Rect& frame) = 0;
    virtual void setMainState(PadState state) = 0;
    virtual void setMainPosition(int position) = 0;
};

} // namespace tav
