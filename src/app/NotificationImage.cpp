#include "app/NotificationImage.hpp"

#include "controls/Image.hpp"
#include "controls/ImageOperations.hpp"

namespace tav {

IconPicture notificationImage(IconStore& icons, const std::string& workspaceID) {
    IconPicture picture;
    if (const auto entry = icons.workspaceIcon(workspaceID, IconRole::Primary)) picture = entry->image;
    if (!picture) picture = icons.appIcon();
    if (!picture) return {};
    const auto image = Image::fromPixbuf(picture->gobj());
    if (!image) return {};
    const auto canvas = centeredFittedImage(*image, notificationImageSide, notificationImageSide);
    if (!canvas) return {};
    return wrapPicture(canvas->toPixbuf());
}

} // namespace tav
