#pragma once
// The picture that goes with a workspace's desktop notifications.
#include "recipes/IconStore.hpp"

#include <string>

namespace tav {

inline constexpr double notificationImageSide = 80;

// The workspace's primary icon, else the program's icon, fitted and centred on a transparent square of
// `notificationImageSide` points; none when neither has pixels.
IconPicture notificationImage(IconStore& icons, const std::string& workspaceID);

} // namespace tav
