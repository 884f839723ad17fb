/*
 * Reads the screen into a row-by-row array of colours and answers questions about it by counting
 * pixels. `grab` fills the array and records the box it really covers; the measuring methods then
 * cut their part to that box and compare colours by `distance`. Most take the part's commonest
 * colour as the ground and whatever is far from it as ink. The free functions find a window's box,
 * prepare the desktop's colour and name the folder for saved images, each X one over a short-lived
 * connection of its own.
 */
#include "support/DrawnLook.hpp"

#include "support/WindowProperties.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace tav::test {
namespace {

// Sum of the three channel differences, 0 to 765. (255, 0, 0) and (200, 10, 10) are 55 + 10 + 10 =
// 75 apart, within a tolerance of 80.
int distance(const Rgb& a, const Rgb& b) {
    return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
}

// Red in the high byte, so a colour can be a map key: (255, 128, 0) becomes 0xFF8000. `unpacked`
// reverses it.
std::uint32_t packed(const Rgb& c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }
Rgb unpacked(std::uint32_t v) { return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }

// The part cut to the grabbed box.
PixelBox clip(const PixelBox& part, const PixelBox& box) {
    // A part at x -10 with width 50, cut to a box from 0 to 100, becomes x 0 with width 40. Parts
    // that do not meet get size 0, so loops over them do nothing.
    const int x0 = std::max(part.x, box.x), y0 = std::max(part.y, box.y);
    const int x1 = std::min(part.x + part.width, box.x + box.width);
    const int y1 = std::min(part.y + part.height, box.y + box.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// How far a channel's mask sits from bit 0: 0xFF00 gives 8. The test for a zero mask keeps the
// loop from running forever.
int shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

DrawnLook DrawnLook::grab(const PixelBox& box) {
    DrawnLook look;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return look;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // XGetImage fails with BadMatch when the rectangle leaves the screen, so it is cut first.
    // `box_` keeps the cut box, which may be smaller than the one asked for.
    const PixelBox inside = clip(box, {0, 0, attributes.width, attributes.height});
    XImage* image = inside.width > 0 && inside.height > 0
                        ? XGetImage(display, root, inside.x, inside.y, unsigned(inside.width), unsigned(inside.height),
                                    AllPlanes, ZPixmap)
                        : nullptr;
    if (image) {
        const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
        look.box_ = inside;
        look.pixels_.reserve(std::size_t(inside.width) * std::size_t(inside.height));
        for (int y = 0; y < inside.height; ++y)
            for (int x = 0; x < inside.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                look.pixels_.push_back(Rgb{std::uint8_t((p & image->red_mask) >> rs),
                                           std::uint8_t((p & image->green_mask) >> gs),
                                           std::uint8_t((p & image->blue_mask) >> bs)});
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return look;
}

// Takes root coordinates and checks no bounds, so callers must stay inside `box_`. With the box at
// (100, 50) and 200 wide, (103, 52) is index 2 * 200 + 3 = 403.
Rgb DrawnLook::at(int rootX, int rootY) const {
    return pixels_[std::size_t(rootY - box_.y) * std::size_t(box_.width) + std::size_t(rootX - box_.x)];
}

std::string DrawnLook::save(const std::string& name) const {
    if (empty()) return "";
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, box_.width, box_.height);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < box_.height; ++y)
        for (int x = 0; x < box_.width; ++x) {
            const Rgb& c = pixels_[std::size_t(y) * std::size_t(box_.width) + std::size_t(x)];
            // Rows in a pixbuf can be padded, so the stride is used: 5 pixels take 15 bytes but
            // the row may take 16.
            guchar* p = data + y * stride + x * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    const std::string path = screenshotFolder() + "/" + name + ".png";
    const bool ok = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    return ok ? path : "";
}

int DrawnLook::ink(const PixelBox& part, int tolerance) const {
    const PixelBox p = clip(part, box_);
    if (p.width <= 0 || p.height <= 0) return 0;
    return notColour(p, mostCommon(p), tolerance);
}

int DrawnLook::differing(const DrawnLook& other, const PixelBox& part, int tolerance) const {
    // Pixels are matched by their place on the screen, and only where both grabs have them. Grabs
    // that do not overlap therefore give 0, the same as equal ones.
    const PixelBox p = clip(clip(part, box_), other.box_);
    int count = 0;
    for (int y = p.y; y < p.y + p.height; ++y)
        for (int x = p.x; x < p.x + p.width; ++x)
            if (distance(at(x, y), other.at(x, y)) > tolerance) ++count;
    return count;
}

int DrawnLook::notColour(const PixelBox& part, Rgb colour, int tolerance) const {
    const PixelBox p = clip(part, box_);
    int count = 0;
    for (int y = p.y; y < p.y + p.height; ++y)
        for (int x = p.x; x < p.x + p.width; ++x)
            if (distance(at(x, y), colour) > tolerance) ++count;
    return count;
}

int DrawnLook::midtones(const PixelBox& part, int tolerance) const {
    const PixelBox p = clip(part, box_);
    std::map<std::uint32_t, int> counts;
    for (int y = p.y; y < p.y + p.height; ++y)
        for (int x = p.x; x < p.x + p.width; ++x)
            ++counts[packed(at(x, y))];
    std::vector<std::pair<int, std::uint32_t>> byCount;
    for (const auto& [colour, count] : counts)
        byCount.emplace_back(count, colour);
    // Sorted backwards, so the most frequent colour comes first.
    std::sort(byCount.rbegin(), byCount.rend());
    if (byCount.empty()) return 0;
    const Rgb first = unpacked(byCount.front().second);
    // The second colour is the most frequent one clearly apart from the first, so near shades are
    // passed over: with 500 white, 100 of (250, 250, 250) and 80 black pixels it is black. A grey
    // of 128 is then 381 and 384 away and counts. In a part of one colour `second` stays equal to
    // `first` and the result is 0.
    Rgb second = first;
    for (const auto& [count, colour] : byCount)
        if (distance(unpacked(colour), first) > tolerance) {
            second = unpacked(colour);
            break;
        }
    int midtones = 0;
    for (int y = p.y; y < p.y + p.height; ++y)
        for (int x = p.x; x < p.x + p.width; ++x)
            if (distance(at(x, y), first) > tolerance && distance(at(x, y), second) > tolerance) ++midtones;
    return midtones;
}

// Whether each row of the part holds ink, from the top.
std::vector<bool> DrawnLook::inkedRows(const PixelBox& part, int tolerance) const {
    const PixelBox p = clip(part, box_);
    std::vector<bool> rows;
    // Taken from the whole part, not row by row: a row filled with ink would otherwise be its own
    // ground and seem bare.
    const Rgb ground = mostCommon(p);
    for (int y = p.y; y < p.y + p.height; ++y)
        rows.push_back(notColour({p.x, y, p.width, 1}, ground, tolerance) > 0);
    return rows;
}

int DrawnLook::inkRows(const PixelBox& part, int tolerance) const {
    const auto rows = inkedRows(part, tolerance);
    return int(std::count(rows.begin(), rows.end(), true));
}

int DrawnLook::inkWidth(const PixelBox& part, int tolerance) const {
    const PixelBox p = clip(part, box_);
    const Rgb ground = mostCommon(p);
    int first = -1, last = -1;
    for (int x = p.x; x < p.x + p.width; ++x)
        if (notColour({x, p.y, 1, p.height}, ground, tolerance) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    // Gaps count too: ink in columns 12 and 30 alone gives 19.
    return first < 0 ? 0 : last - first + 1;
}

int DrawnLook::inkBands(const PixelBox& part, int minRows, int tolerance) const {
    int bands = 0, run = 0;
    for (const bool inked : inkedRows(part, tolerance)) {
        run = inked ? run + 1 : 0;
        // Equality counts a run once, on reaching the height, however long it goes on. With
        // `minRows` 3, runs of 4, 2 and 3 rows make two bands. `minRows` must be at least 1, since
        // a bare row leaves `run` at 0.
        if (run == minRows) ++bands;
    }
    return bands;
}

Rgb DrawnLook::mostCommon(const PixelBox& part) const {
    const PixelBox p = clip(part, box_);
    std::map<std::uint32_t, int> counts;
    for (int y = p.y; y < p.y + p.height; ++y)
        for (int x = p.x; x < p.x + p.width; ++x)
            ++counts[packed(at(x, y))];
    if (counts.empty()) return {};
    // Counts exact colours, without tolerance. On a tie the lowest packed value wins, as the map
    // is in that order.
    return unpacked(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                        return a.second < b.second;
                    })->first);
}

double DrawnLook::inkContrast(const PixelBox& part, int atLeast) const {
    const PixelBox p = clip(part, box_);
    if (p.width <= 0 || p.height <= 0) return 1;
    const Rgb ground = mostCommon(p);
    // Relative luminance as WCAG defines it: sRGB channels made linear, then weighted. Black on
    // white gives (1 + 0.05) / (0 + 0.05) = 21, and a ground pixel gives 1.
    auto luminance = [](const Rgb& c) {
        auto linear = [](std::uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double groundLuminance = luminance(ground);
    std::vector<double> ratios;
    for (int y = p.y; y < p.y + p.height; ++y)
        for (int x = p.x; x < p.x + p.width; ++x) {
            const double l = luminance(at(x, y));
            ratios.push_back((std::max(l, groundLuminance) + 0.05) / (std::min(l, groundLuminance) + 0.05));
        }
    if (atLeast < 1 || std::size_t(atLeast) > ratios.size()) return 1;
    // Puts the ratio of rank `atLeast`, counted from the highest, in its place without a full
    // sort. For 21, 15, 4, 1, 1 and `atLeast` 3 the answer is 4: three pixels reach it.
    std::nth_element(ratios.begin(), ratios.begin() + (atLeast - 1), ratios.end(), std::greater<>());
    return ratios[std::size_t(atLeast - 1)];
}

int DrawnLook::outsideRoundedCorners(const PixelBox& window, int radius, Rgb desktop, int corners) const {
    int count = 0;
    // Pixel centres more than a pixel and a half beyond the arc are outside the shape.
    const double beyond = radius + 1.5;
    for (int dy = 0; dy < radius; ++dy)
        for (int dx = 0; dx < radius; ++dx) {
            // Distance from the arc's centre to the pixel's centre. With radius 10 the corner
            // pixel has 9.5 both ways, 180.5 squared against 11.5 * 11.5 = 132.25, so it is looked
            // at; two pixels in on both axes gives 112.5 and is skipped. For a radius of 5 or less
            // no pixel lies far enough out, and the count is 0.
            const double fx = radius - (dx + 0.5), fy = radius - (dy + 0.5);
            if (fx * fx + fy * fy <= beyond * beyond) continue;
            const struct {
                Corner corner;
                int x, y;
            } points[] = {{topLeft, window.x + dx, window.y + dy},
                          {topRight, window.x + window.width - 1 - dx, window.y + dy},
                          {bottomLeft, window.x + dx, window.y + window.height - 1 - dy},
                          {bottomRight, window.x + window.width - 1 - dx, window.y + window.height - 1 - dy}};
            for (const auto& [corner, x, y] : points) {
                if (!(corners & corner)) continue;
                // `at` checks no bounds, so corner pixels outside the grab are passed over
                // uncounted.
                if (x < box_.x || y < box_.y || x >= box_.x + box_.width || y >= box_.y + box_.height) continue;
                if (distance(at(x, y), desktop) > 24) ++count;
            }
        }
    return count;
}

std::optional<PixelBox> windowBox(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    std::optional<PixelBox> found;
    const Window root = DefaultRootWindow(display);
    for (const Window window : longsProperty(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
        if (textProperty(display, window, "_NET_WM_NAME") != title) continue;
        int x = 0, y = 0;
        Window child = 0;
        // A window manager usually puts the window inside a frame, which makes its own x and y
        // relative to that frame; translating its origin gives root coordinates.
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        found = PixelBox{x, y, attributes.width, attributes.height};
        break;
    }
    XCloseDisplay(display);
    return found;
}

std::string screenshotFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Falls back to the working directory when the link cannot be read. A folder that cannot be
    // made raises nothing here; `save` then returns "".
    const auto folder = (error ? std::filesystem::current_path() : executable.parent_path()) / "screenshots";
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

void paintDesktop(Rgb colour) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const Window root = DefaultRootWindow(display);
    // The packed colour serves directly as the pixel value, which presumes a root visual with red
    // in the high byte.
    XSetWindowBackground(display, root, (unsigned long)packed(colour));
    // A new background shows only once the window is cleared, and the sync waits until the server
    // has done it.
    XClearWindow(display, root);
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace tav::test
