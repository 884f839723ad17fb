#include "controls/Image.hpp"

#include <cairomm/context.h>
#include <gdk/gdk.h>

#include <cmath>

namespace tav {

bool Image::isAllowedSize(Size size) {
    constexpr double limit = 16384;
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0 &&
           size.width <= limit && size.height <= limit;
}

std::optional<Image> Image::blank(Size size) {
    if (!isAllowedSize(size)) return std::nullopt;
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, int(std::ceil(size.width - 1e-9)),
                                               int(std::ceil(size.height - 1e-9)));
    if (surface->get_status() != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return Image(surface, size);
}

std::optional<Image> Image::fromPixbuf(GdkPixbuf* pixbuf) {
    if (!pixbuf) return std::nullopt;
    const Size size{double(gdk_pixbuf_get_width(pixbuf)), double(gdk_pixbuf_get_height(pixbuf))};
    auto image = blank(size);
    if (!image) return std::nullopt;
    auto cr = Cairo::Context::create(image->surface());
    gdk_cairo_set_source_pixbuf(cr->cobj(), pixbuf, 0, 0);
    cr->paint();
    image->surface()->flush();
    return image;
}

std::optional<Image> Image::fromFile(const std::string& path) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (!pixbuf) return std::nullopt;
    auto image = fromPixbuf(pixbuf);
    g_object_unref(pixbuf);
    return image;
}

GdkPixbuf* Image::toPixbuf() const {
    if (!surface_) return nullptr;
    return gdk_pixbuf_get_from_surface(surface_->cobj(), 0, 0, surface_->get_width(), surface_->get_height());
}

} // namespace tav
