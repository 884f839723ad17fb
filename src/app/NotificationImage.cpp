/*
 * Picks a workspace's primary icon, else the program's, and draws it centred on a square canvas,
 * either afresh or through a per-workspace store of the last drawing.
 */
#include "app/NotificationImage.hpp"

#include "controls/Image.hpp"
#include "controls/ImageOperations.hpp"

namespace tav {

namespace {

IconPicture sourceFor(IconStore& icons, const std::string& workspaceID) {
    IconPicture picture;
    if (const auto entry = icons.workspaceIcon(workspaceID, IconRole::Primary)) picture = entry->image;
    // Reached both when the workspace has no entry and when its entry holds no image.
    return picture ? picture : icons.appIcon();
}

IconPicture drawn(const IconPicture& picture) {
    if (!picture) return {};
    const auto image = Image::fromPixbuf(picture->gobj());
    if (!image) return {};
    const auto canvas = centeredFittedImage(*image, notificationImageSide, notificationImageSide);
    if (!canvas) return {};
    return wrapPicture(canvas->toPixbuf());
}

} // namespace

IconPicture notificationImage(IconStore& icons, const std::string& workspaceID) {
    return drawn(sourceFor(icons, workspaceID));
}

IconPicture NotificationImages::imageFor(const std::string& workspaceID) {
    const IconPicture source = sourceFor(icons_, workspaceID);
    auto& entry = drawn_[workspaceID];
    // A drawing that failed leaves a null image, so the next call tries again even with the same
    // source.
    if (entry.source != source || !entry.image) entry = {source, drawn(source)};
    return entry.image;
}

} // namespace tav
