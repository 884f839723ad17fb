#pragma once
// The picture that goes with a workspace's desktop notifications.
#include "recipes/IconStore.hpp"

#include <map>
#include <string>

namespace tav {

inline constexpr double notificationImageSide = 80;

// The workspace's primary icon, else the program's icon, fitted and centred on a transparent square of
// `notificationImageSide` points; none when neither has pixels.
IconPicture notificationImage(IconStore& icons, const std::string& workspaceID);

// Each workspace's picture, drawn again only when the icon it comes from is another: a burst of notes posts
// the one drawn for the first.
class NotificationImages {
  public:
    explicit NotificationImages(IconStore& icons) : icons_(icons) {}
    IconPicture imageFor(const std::string& workspaceID);

  private:
    struct Drawn {
        // Held, so that a new icon can never come at the address of the one drawn.
        IconPicture source;
        IconPicture image;
    };
    IconStore& icons_;
    std::map<std::string, Drawn> drawn_;
};

} // namespace tav
