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

std::vector<Rgb> screenArea(int x, int y, int width, int height) {
    GdkPixbuf* pixbuf = grab(x, y, width, height);
    std::vector<Rgb> area;
    if (!pixbuf) return area;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const guchar* p = pixels + row * stride + column * channels;
            area.push_back({p[0], p[1], p[2]});
        }
    g_object_unref(pixbuf);
    return area;
}

int countScreenPixels(const std::function<bool(const Rgb&)>& match) {
    GdkWindow* root = gdk_get_default_root_window();
    return countScreenPixels(0, 0, gdk_window_get_width(root), gdk_window_get_height(root), match);
}

int countScreenPixels(int x0, int y0, int w, int h, const std::function<bool(const Rgb&)>& match) {
    GdkPixbuf* pixbuf = grab(x0, y0, w, h);
    if (!pixbuf) return 0;
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            if (match(Rgb{p[0], p[1], p[2]})) ++count;
        }
    g_object_unref(pixbuf);
    return count;
}

} // namespace tav::test
