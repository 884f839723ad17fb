#pragma once
// An image: premultiplied ARGB32 pixels plus a logical size in points (one point is one pixel; a rotated
// image keeps its fractional size while its pixels round up). An image without pixels is "empty" but still
// has a size.
#include "platform/Geometry.hpp"

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

typedef struct _GdkPixbuf GdkPixbuf;

namespace tav {

class Image {
  public:
    Image() = default;
    Image(Cairo::RefPtr<Cairo::ImageSurface> surface, Size size) : surface_(std::move(surface)), size_(size) {}
    // A transparent image of that size; none for sizes no image may have.
    static std::optional<Image> blank(Size size);
    static std::optional<Image> fromPixbuf(GdkPixbuf* pixbuf);
    // A PNG with an SVG twin in the "src" folder beside it is drawn again from the SVG for sharper screens.
    static std::optional<Image> fromFile(const std::string& path);

    // Draws in points into a context already scaled to the pixels it fills.
    using Drawing = std::function<void(const Cairo::RefPtr<Cairo::Context>&)>;
    // An image that can be drawn again for any scale factor.
    static std::optional<Image> drawn(Size size, Drawing drawing);

    Size size() const { return size_; }
    bool hasPixels() const { return bool(surface_); }
    const Cairo::RefPtr<Cairo::ImageSurface>& surface() const { return surface_; }
    // The pixels for a screen with that many pixels per point: drawn again when the image knows how, else the
    // pixels it has.
    Cairo::RefPtr<Cairo::ImageSurface> surfaceForScale(int scale) const;
    // A new pixbuf (the caller owns it), or null without pixels.
    GdkPixbuf* toPixbuf() const;

    // Sizes the helpers accept: finite, positive and at most 16384 points a side.
    static bool isAllowedSize(Size size);

    // The same image: a copy shares its pixels; two images made apart never compare equal.
    bool operator==(const Image&) const = default;

  private:
    // How to make the pixels for a scale factor, and those already made; shared by the copies of an image.
    struct Source {
        std::function<Cairo::RefPtr<Cairo::ImageSurface>(int scale)> render;
        std::map<int, Cairo::RefPtr<Cairo::ImageSurface>> rendered;
    };

    Cairo::RefPtr<Cairo::ImageSurface> surface_;
    Size size_;
    std::shared_ptr<Source> source_;
};

} // namespace tav
