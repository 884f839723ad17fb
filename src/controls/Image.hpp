#pragma once
// An image: premultiplied ARGB32 pixels plus a logical size in points (one point is one pixel; a rotated
// image keeps its fractional size while its pixels round up). An image without pixels is "empty" but still
// has a size.
#include "platform/Geometry.hpp"

#include <cairomm/surface.h>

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
    static std::optional<Image> fromFile(const std::string& path);

    Size size() const { return size_; }
    bool hasPixels() const { return bool(surface_); }
    const Cairo::RefPtr<Cairo::ImageSurface>& surface() const { return surface_; }
    // A new pixbuf (the caller owns it), or null without pixels.
    GdkPixbuf* toPixbuf() const;

    // Sizes the helpers accept: finite, positive and at most 16384 points a side.
    static bool isAllowedSize(Size size);

  private:
    Cairo::RefPtr<Cairo::ImageSurface> surface_;
    Size size_;
};

} // namespace tav
