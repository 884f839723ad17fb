#include "support/Screenshot.hpp"

#include <gdk/gdk.h>

namespace tav::test {
namespace {

GdkPixbuf* grab(int x, int y, int w, int h) {
    gdk_display_sync(gdk_display_get_default());
    return gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, w, h);
}

} // namespace

bool saveScreenshot(const std::string& pngPath) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* pixbuf = grab(0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    if (!pixbuf) return false;
    const gboolean ok = gdk_pixbuf_save(pixbuf, pngPath.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    return ok;
}

Rgb screenPixel(int x, int y) {
    GdkPixbuf* pixbuf = grab(x, y, 1, 1);
    Rgb rgb;
    if (!pixbuf) return rgb;
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    rgb = {p[0], p[1], p[2]};
    g_object_unref(pixbuf);
    return rgb;
}

} // namespace tav::test
