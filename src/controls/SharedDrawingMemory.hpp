#pragma once
// X shared memory kept for what a window draws. Cairo hands what GTK draws to the X server through shared
// memory segments and takes a segment down as soon as nothing in it is in use: without a block held, the strips a
// slide exposes frame by frame made segments of their own, wrote into pages never touched before and took them
// down again. An image the size of the window, held and never drawn into, keeps a segment every strip fits in;
// its own pages stay untouched.
#include "platform/GOwned.hpp"

#include <cairo.h>
#include <gdk/gdk.h>

namespace tav {

class SharedDrawingMemory {
  public:
    // Memory for what `window` (realized) draws, up to `width` × `height` logical pixels; kept as it is for the
    // same size, made again for another.
    void keepFor(GdkWindow* window, int width, int height);
    void release();

  private:
    GBox<cairo_surface_t, cairo_surface_destroy> held_;
    int width_ = 0, height_ = 0;
};

} // namespace tav
