// libFuzzer target: a downloaded icon's bytes, decoded as a fetched icon is and then taken where the program
// takes it (rounded for a secondary icon, centred for a notification, fitted into a sidebar cell). The first
// byte picks the largest side. A decoded picture is never empty nor larger than that side, and a header that
// claims a huge picture gives none. Faults inside gdk-pixbuf's own loaders are theirs, not this target's.
#include "controls/Image.hpp"
#include "controls/ImageOperations.hpp"
#include "recipes/IconFetcher.hpp"
#include "ui/sidebar/SidebarGeometry.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const int sides[] = {512, 64, 16, 1};
    const int maxSide = sides[data[0] % 4];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const tav::IconPicture picture = tav::decodeIconPicture(bytes, maxSide);
    if (!picture) return 0;
    const int width = picture->get_width(), height = picture->get_height();
    check(width > 0 && height > 0 && width <= maxSide && height <= maxSide);

    const auto image = tav::Image::fromPixbuf(picture->gobj());
    check(image.has_value());
    const tav::Image rounded = tav::roundedImage(*image, -1, 1);
    check(rounded.size().width == width && rounded.size().height == height);
    if (GdkPixbuf* back = rounded.toPixbuf()) g_object_unref(back);
    if (const auto canvas = tav::centeredFittedImage(*image, 80, 80))
        check(canvas->size().width == 80 && canvas->size().height == 80);
    if (const auto frame = tav::sidebar::fittedImageFrame({double(width), double(height)}, {48, 48}, 6))
        check(frame->width <= 36.0001 && frame->height <= 36.0001);
    return 0;
}
