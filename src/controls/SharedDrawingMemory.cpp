#include "controls/SharedDrawingMemory.hpp"

#include <utility>

namespace tav {

void SharedDrawingMemory::keepFor(GdkWindow* window, int width, int height) {
    if (!window || width <= 0 || height <= 0) return release();
    if (held_ && width == width_ && height == height_) return;
    // The new block is taken before the old one goes, so the segment the old one kept is not given back between.
    GBox<cairo_surface_t, cairo_surface_destroy> next(
        gdk_window_create_similar_image_surface(window, CAIRO_FORMAT_ARGB32, width, height, 0));
    held_ = std::move(next);
    width_ = width;
    height_ = height;
}

void SharedDrawingMemory::release() {
    held_.reset();
    width_ = height_ = 0;
}

} // namespace tav
