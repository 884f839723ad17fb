#pragma once
// The stored values the pad windows read and write, in plain types: the pads and the stored state keep
// their own record shapes, and this is the one place they meet.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tav {

using FrameValues = std::array<double, 4>; // x, y, width, height in screen points, y up

struct StoredPadValues {
    std::string padID, domainID, workspaceID, padURL, padOrigURL;
    FrameValues padFrame{};
    double zoom = 0.9;
    std::optional<bool> offloaded;
    bool isMainPad = false;
};

struct StoredRecipeValues {
    double defaultMinWidth = 0;
    std::string prefUserAgent;
    std::string initialURL;
    std::array<double, 2> minimumMainPadSize{400, 300}, maximumMainPadSize{0, 0}, minimumSubPadSize{548, 400};
};

struct StoredGlobalValues {
    FrameValues mainFrame{};
    bool slidOut = true;
    std::int64_t mainPosition = 6;
    bool cornerTrigger = false;
    bool fasterSlide = false;
    bool autoMute = false;
    bool followMouse = true;
};

class StoredPadAccess {
  public:
    virtual ~StoredPadAccess() = default;
    virtual std::optional<StoredPadValues> pad(const std::string& padID) const = 0;
    virtual std::optional<StoredRecipeValues> recipe(const std::string& domainID,
                                                     const std::string& workspaceID) const = 0;
    // playSound and userAgent of the workspace's preferences.
    virtual std::optional<std::pair<bool, std::optional<std::string>>> workspacePrefs(
        const std::string& workspaceID) const = 0;
    virtual StoredGlobalValues globals() const = 0;

    virtual void setPadFrame(const std::string& padID, const FrameValues& frame) = 0;
    virtual void setMainFrame(const FrameValues& frame) = 0;
    virtual void setSlidOut(bool slidOut) = 0;
    virtual void setMainPosition(std::int64_t position) = 0;
};

} // namespace tav
