/*
 * Holds one workspace icon, fetches it by address and replaces it when a picture of equal or
 * greater weight arrives. A finished download goes to setImage, which rounds the picture if asked,
 * stores it and then tells the listeners. The rounding comes from a replaceable set of effects
 * that all icons share.
 */
#include "recipes/WorkspaceIconImage.hpp"

#include "controls/ImageOperations.hpp"
#include "recipes/RecipeText.hpp"

namespace tav {
namespace {

// Pixbufs go through the drawing layer's image type and back.
IconPicture throughImage(const IconPicture& picture, const std::function<Image(const Image&)>& operation) {
    // An empty picture, or one that cannot be converted, gives an empty result, which setImage
    // treats as no effect and keeps the original.
    if (!picture) return {};
    const auto image = Image::fromPixbuf(picture->gobj());
    if (!image) return {};
    return wrapPicture(operation(*image).toPixbuf());
}

ImageEffects drawingLayerEffects() {
    return {
        .rounded =
            [](const IconPicture& p) { return throughImage(p, [](const Image& i) { return roundedImage(i, -1, 1); }); },
        .inverted = [](const IconPicture& p) { return throughImage(p, invertedImage); },
        .rotated =
            [](const IconPicture& p, double degrees) {
                return throughImage(p, [degrees](const Image& i) { return rotatedImage(i, degrees); });
            },
    };
}

ImageEffects& effects() {
    static ImageEffects installed = drawingLayerEffects();
    return installed;
}

} // namespace

void ImageEffects::install(ImageEffects replacement) {
    const ImageEffects defaults = drawingLayerEffects();
    // Effects left unset are filled with the drawing-layer ones, so a replacement may supply just
    // one. Pictures already stored are not processed again.
    if (!replacement.rounded) replacement.rounded = defaults.rounded;
    if (!replacement.inverted) replacement.inverted = defaults.inverted;
    if (!replacement.rotated) replacement.rotated = defaults.rotated;
    effects() = std::move(replacement);
}

const ImageEffects& ImageEffects::current() { return effects(); }

WorkspaceIconImage::WorkspaceIconImage(IconPicture initial, bool postFX, IconFetcher* fetcher)
    : image(std::move(initial)),
      applyPostFX(postFX),
      fetcher_(fetcher) {}

void WorkspaceIconImage::fetch(const std::string& address, std::int64_t weight) {
    if (address.empty()) return;
    // One download per address: a held picture or a running download of it is enough.
    if (address == url && (image || downloading())) return;
    if (!fetcher_ || !isHttpURL(address)) return;
    // Recorded before the download starts, so that a repeated call can recognise the address; it
    // is cleared again if the start fails.
    url = address;
    // A weak pointer, so a running download does not keep a closed workspace's icon alive. The
    // object has to be owned by a shared_ptr, or the lock below always fails.
    std::weak_ptr<WorkspaceIconImage> self = weak_from_this();
    const bool started = fetcher_->fetch(address, [self, weight](IconPicture picture) {
        auto entry = self.lock();
        if (!entry) return; // the workspace was closed meanwhile
        entry->pendingDownloads_--;
        if (picture)
            entry->setImage(picture, weight);
        else
            entry->url.clear(); // so a later fetch of the same address tries again
    });
    if (started)
        pendingDownloads_++;
    else
        url.clear();
}

void WorkspaceIconImage::setImage(const IconPicture& picture, std::int64_t weight) {
    if (!picture) return;
    if (image) {
        // With a held weight of 5, a picture of weight 3 is ignored and another of 5 replaces it.
        // The first picture is taken whatever its weight.
        if (weight < prefValue) return;
        if (picture == image) return;
    }
    IconPicture stored = picture;
    if (applyPostFX) {
        const auto& rounded = ImageEffects::current().rounded;
        if (rounded) {
            if (IconPicture copy = rounded(picture)) stored = copy;
        }
    }
    // Picture and weight are both updated before the listeners run, so one that reads them sees
    // the new state.
    image = stored;
    prefValue = weight;
    // A listener may append another; the ones present now are called.
    const auto listeners = callbacks;
    for (const auto& listener : listeners)
        listener(picture);
}

} // namespace tav
