/*
 * Makes images as ARGB32 cairo surfaces and keeps, where it can, a way to draw them again for
 * denser screens. The factories all allocate through blank, so a refused size or a failed surface
 * ends as an absent image. fromFile and drawn attach a Source, whose render function
 * surfaceForScale runs on demand and whose results it stores per scale. Copies share that Source,
 * so pixels rendered through one copy serve the others.
 */
#include "controls/Image.hpp"

#include "platform/GOwned.hpp"

#include <cairomm/context.h>
#include <gdk/gdk.h>

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace tav {

bool Image::isAllowedSize(Size size) {
    constexpr double limit = 16384;
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0 &&
           size.width <= limit && size.height <= limit;
}

std::optional<Image> Image::blank(Size size) {
    if (!isAllowedSize(size)) return std::nullopt;
    // The 1e-9 keeps rounding noise from adding a pixel: 100.0000000001 still gives 100 pixels,
    // while 100.5 gives 101.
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
    const auto pixbuf = GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
    if (!pixbuf) return std::nullopt;
    auto image = fromPixbuf(pixbuf.get());
    if (!image) return image;
    const GChars folder(g_path_get_dirname(path.c_str()));
    const GChars name(g_path_get_basename(path.c_str()));
    std::string stem = name.get();
    // Only the last dot and what follows it go: icons/a.b.png looks for icons/src/a.b.svg.
    if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    const std::string svg = GChars(g_build_filename(folder.get(), "src", (stem + ".svg").c_str(), nullptr)).get();
    if (!g_file_test(svg.c_str(), G_FILE_TEST_IS_REGULAR)) return image;
    const Size size = image->size();
    image->source_ = std::make_shared<Source>();
    // Path and size are captured by value because the function outlives this call. The SVG is read
    // only when a larger scale is first asked for. FALSE gives up the SVG's own aspect ratio, so
    // the result fills exactly the PNG's size times the scale.
    image->source_->render = [svg, size](int scale) -> Cairo::RefPtr<Cairo::ImageSurface> {
        const auto sharp = GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file_at_scale(
            svg.c_str(), int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)), FALSE, nullptr));
        if (!sharp) return {};
        auto drawn = fromPixbuf(sharp.get());
        return drawn ? drawn->surface() : Cairo::RefPtr<Cairo::ImageSurface>();
    };
    return image;
}

std::optional<Image> Image::drawn(Size size, Drawing drawing) {
    if (!isAllowedSize(size)) return std::nullopt;
    auto render = [size, drawing](int scale) -> Cairo::RefPtr<Cairo::ImageSurface> {
        auto pixels = blank({size.width * scale, size.height * scale});
        if (!pixels) return {};
        auto cr = Cairo::Context::create(pixels->surface());
        cr->scale(scale, scale);
        drawing(cr);
        pixels->surface()->flush();
        return pixels->surface();
    };
    // Scale 1 is drawn at once and gives the base pixels. A later scale can still fail: 10000
    // points at scale 2 pass the size limit, and surfaceForScale then falls back to these.
    auto surface = render(1);
    if (!surface) return std::nullopt;
    Image image(surface, size);
    image.source_ = std::make_shared<Source>();
    image.source_->render = std::move(render);
    return image;
}

Cairo::RefPtr<Cairo::ImageSurface> Image::surfaceForScale(int scale) const {
    if (scale <= 1 || !source_ || !surface_) return surface_;
    auto& rendered = source_->rendered[scale];
    // A failed rendering leaves a null entry, so the next call for that scale tries again.
    if (!rendered) rendered = source_->render(scale);
    return rendered ? rendered : surface_;
}

GdkPixbuf* Image::toPixbuf() const {
    if (!surface_) return nullptr;
    // Uses the pixel size, not the logical one: a width of 10.5 points is 11 pixels here.
    return gdk_pixbuf_get_from_surface(surface_->cobj(), 0, 0, surface_->get_width(), surface_->get_height());
}

} // namespace tav
