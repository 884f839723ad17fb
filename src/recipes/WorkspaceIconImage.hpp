#pragma once
// One workspace's picture (primary service icon or secondary icon such as a team picture): its current
// image, the weight that decides whether a later picture may replace it, and listeners told of each change.
// Everything runs on the main thread, download completions included.
#include "recipes/IconFetcher.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

// The image effects icons go through: the drawing layer's helpers unless a test installs its own.
struct ImageEffects {
    std::function<IconPicture(const IconPicture&)> rounded; // corner radii size / 2.1, fraction 1
    std::function<IconPicture(const IconPicture&)> inverted;
    std::function<IconPicture(const IconPicture&, double degrees)> rotated;

    // Members left empty take the drawing layer's helper.
    static void install(ImageEffects effects);
    static const ImageEffects& current();
};

class WorkspaceIconImage : public std::enable_shared_from_this<WorkspaceIconImage> {
  public:
    using Listener = std::function<void(const IconPicture&)>;

    WorkspaceIconImage(IconPicture initial, bool applyPostFX, IconFetcher* fetcher);

    IconPicture image;
    std::string url;
    std::int64_t prefValue = 0;
    bool applyPostFX = false;
    // Other views append; nothing removes one.
    std::vector<Listener> callbacks;

    // True while a download started by this entry has not finished (stands for the URL session).
    bool downloading() const { return pendingDownloads_ > 0; }

    void fetch(const std::string& address, std::int64_t weight);
    void setImage(const IconPicture& picture, std::int64_t weight);

  private:
    IconFetcher* fetcher_;
    int pendingDownloads_ = 0;
};

} // namespace tav
