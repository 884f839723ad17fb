/*
 * Reads the root window's pixels through GDK and saves them, returns them or searches them with a
 * caller's predicate. Each call takes a fresh grab, so two calls in a row may see different
 * screens. The area, count and search functions share one row-by-row visitor; when its grab fails
 * it visits nothing, which they report as an empty area, zero or no position.
 */
#include "support/Screenshot.hpp"

#include <gdk/gdk.h>

#include <algorithm>
#include <climits>

namespace tav::test {
namespace {

GdkPixbuf* grab(int x, int y, int w, int h) {
    // Waits until the X server has handled what this process sent, so its own drawing requests
    // come before the grab.
    gdk_display_sync(gdk_display_get_default());
    return gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, w, h);
}

// Visits a rectangle of the root window row by row, in root coordinates.
void forEachScreenPixel(int x0, int y0, int w, int h, const std::function<void(int x, int y, const Rgb&)>& visit) {
    GdkPixbuf* pixbuf = grab(x0, y0, w, h);
    if (!pixbuf) return;
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows can be padded, so they are stepped by stride: 5 pixels of 3 channels fill 15
            // bytes, but the next row may start at 16.
            const guchar* p = pixels + y * stride + x * channels;
            visit(x0 + x, y0 + y, Rgb{p[0], p[1], p[2]});
        }
    g_object_unref(pixbuf);
}

void forEachScreenPixel(const std::function<void(int x, int y, const Rgb&)>& visit) {
    GdkWindow* root = gdk_get_default_root_window();
    forEachScreenPixel(0, 0, gdk_window_get_width(root), gdk_window_get_height(root), visit);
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
    // A failed grab gives black, the same answer as a black pixel.
    if (!pixbuf) return rgb;
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    rgb = {p[0], p[1], p[2]};
    g_object_unref(pixbuf);
    return rgb;
}

std::vector<Rgb> screenArea(int x, int y, int width, int height) {
    std::vector<Rgb> area;
    forEachScreenPixel(x, y, width, height, [&](int, int, const Rgb& rgb) { area.push_back(rgb); });
    return area;
}

int countScreenPixels(const std::function<bool(const Rgb&)>& match) {
    int count = 0;
    forEachScreenPixel([&](int, int, const Rgb& rgb) {
        if (match(rgb)) ++count;
    });
    return count;
}

int countScreenPixels(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& match) {
    int count = 0;
    forEachScreenPixel(x, y, width, height, [&](int, int, const Rgb& rgb) {
        if (match(rgb)) ++count;
    });
    return count;
}

std::optional<std::pair<int, int>> findScreenPixels(const std::function<bool(const Rgb&)>& match) {
    // Root coordinates start at 0, so right still being -1 afterwards means nothing matched.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    forEachScreenPixel([&](int x, int y, const Rgb& rgb) {
        if (!match(rgb)) return;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    });
    if (right < 0) return std::nullopt;
    // Halves are rounded down: matches from x 10 to 13 give 11. The centre itself need not match,
    // as between two separate patches.
    return std::pair{(left + right) / 2, (top + bottom) / 2};
}

} // namespace tav::test
