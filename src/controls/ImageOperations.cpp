/*
 * Derives new images by drawing a source into a fresh blank surface, and offers the path and mask
 * helpers that panels and menus need for rounded corners. The image functions share one pattern:
 * allocate, draw through a cairo context, flush, return. When they cannot draw, some return an
 * empty image that still has a size and others return nullopt. Rounded panels and window shapes
 * both start from roundedMaskImage, which drawNineSlice stretches to the wanted rectangle. Results
 * carry no redraw source, so on denser screens they keep the pixels made here.
 */
#include "controls/ImageOperations.hpp"

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav {
namespace {

Image emptyLike(const Image& image) { return Image({}, image.size()); }

// Gives the caller pixels of its own. Copying an Image object would share the surface, and
// invertedImage and tintedImage, which change pixels in place, would then alter their argument.
Image copyOf(const Image& image) {
    auto copy = Image::blank(image.size());
    if (!copy || !image.hasPixels()) return emptyLike(image);
    auto cr = Cairo::Context::create(copy->surface());
    cr->set_source(image.surface(), 0, 0);
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->paint();
    copy->surface()->flush();
    return *copy;
}

// A rounded rectangle whose corners are quarter ellipses with radii rx, ry.
void ellipticalRectPath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r, double rx, double ry) {
    // A radius stops at half its side: 8 on a side of 10 becomes 5, so opposite corners meet but
    // never cross.
    rx = std::clamp(rx, 0.0, r.width / 2);
    ry = std::clamp(ry, 0.0, r.height / 2);
    if (rx <= 0 || ry <= 0) {
        cr->rectangle(r.x, r.y, r.width, r.height);
        return;
    }
    // Draws a unit circle's arc under a scale of (rx, ry), which makes it a quarter ellipse. The
    // path keeps its points when restore drops the scale. Each arc also joins the end of the
    // previous one with a straight line, and those lines are the sides.
    auto corner = [&](double cx, double cy, double from, double to) {
        cr->save();
        cr->translate(cx, cy);
        cr->scale(rx, ry);
        cr->arc(0, 0, 1, from, to);
        cr->restore();
    };
    constexpr double pi = std::numbers::pi;
    cr->begin_new_sub_path();
    corner(r.maxX() - rx, r.y + ry, -pi / 2, 0);
    corner(r.maxX() - rx, r.maxY() - ry, 0, pi / 2);
    corner(r.x + rx, r.maxY() - ry, pi / 2, pi);
    corner(r.x + rx, r.y + ry, pi, 3 * pi / 2);
    cr->close_path();
}

} // namespace

Image invertedImage(const Image& image) {
    Image result = copyOf(image);
    if (!result.hasPixels()) return result;
    auto surface = result.surface();
    // Direct access to the bytes needs a flush before it, so that pending drawing has landed, and
    // mark_dirty after it, so that cairo drops what it has cached of the surface.
    surface->flush();
    unsigned char* data = surface->get_data();
    const int stride = surface->get_stride();
    for (int y = 0; y < surface->get_height(); ++y) {
        // Rows are found by stride, since it may be larger than four times the width.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < surface->get_width(); ++x) {
            // Premultiplied: a - c inverts the unpremultiplied colour and stays premultiplied.
            const uint32_t p = row[x];
            // ARGB32 is one native-endian word with alpha in the top byte, so the shifts hold for
            // either byte order. A premultiplied colour never exceeds its alpha, which keeps the
            // subtractions below from wrapping: alpha 128 with red 100 gives red 28.
            const uint32_t a = p >> 24;
            const uint32_t r = a - ((p >> 16) & 0xff), g = a - ((p >> 8) & 0xff), b = a - (p & 0xff);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    surface->mark_dirty();
    return result;
}

Image tintedImage(const Image& image, const Rgba& color) {
    Image result = copyOf(image);
    if (!result.hasPixels()) return result;
    auto cr = Cairo::Context::create(result.surface());
    cr->set_source_rgba(color.red, color.green, color.blue, color.alpha);
    // ATOP keeps the alpha already there: a half-transparent pixel stays half-transparent. A
    // colour with alpha below 1 mixes in, so 0.25 leaves three quarters of the old colour.
    cr->set_operator(Cairo::OPERATOR_ATOP);
    cr->paint();
    result.surface()->flush();
    return result;
}

Image roundedImage(const Image& image, double radius, double fraction) {
    auto result = Image::blank(image.size());
    if (!result || !image.hasPixels()) return emptyLike(image);
    const Size size = image.size();
    // A negative radius makes nearly an ellipse: a 210 x 105 image gets radii 100 and 50, just
    // short of half its sides.
    const double rx = radius >= 0 ? radius : size.width / 2.1;
    const double ry = radius >= 0 ? radius : size.height / 2.1;
    auto cr = Cairo::Context::create(result->surface());
    ellipticalRectPath(cr, {0, 0, size.width, size.height}, rx, ry);
    cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
    // The blank surface is transparent and the clip limits the paint below, so everything outside
    // the rounded shape stays transparent.
    cr->clip();
    cr->set_source(image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_BEST);
    cr->paint_with_alpha(std::clamp(fraction, 0.0, 1.0));
    result->surface()->flush();
    return *result;
}

std::optional<Image> resizedImage(const Image& image, double width, double height) {
    // The source size is checked first because the scale below divides by it. The target size is
    // left to blank.
    if (!image.hasPixels() || !Image::isAllowedSize(image.size())) return std::nullopt;
    auto result = Image::blank({width, height});
    if (!result) return std::nullopt;
    auto cr = Cairo::Context::create(result->surface());
    cr->scale(width / image.size().width, height / image.size().height);
    cr->set_source(image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_BEST);
    // Pad keeps the edge pixels from fading into the transparent outside when scaling.
    cairo_pattern_set_extend(cairo_get_source(cr->cobj()), CAIRO_EXTEND_PAD);
    // Fills just the image's logical rectangle. With padding on, a plain paint would spread the
    // edge colour over the whole surface, including the uncovered part of the last pixel when a
    // side is fractional.
    cr->rectangle(0, 0, image.size().width, image.size().height);
    cr->fill();
    result->surface()->flush();
    return result;
}

std::optional<Image> fittedImage(const Image& image, double width, double height) {
    if (!Image::isAllowedSize(image.size()) || !Image::isAllowedSize({width, height})) return std::nullopt;
    // The smaller ratio wins, so neither side overflows: 200 x 100 into 50 x 50 gives min(0.25,
    // 0.5) and a 50 x 25 result. Small images are enlarged too. A very thin one can floor to
    // nothing: 1000 x 2 into 100 x 100 has a height of 0.2, which becomes 0, and resizedImage
    // returns nullopt.
    const double scale = std::min(width / image.size().width, height / image.size().height);
    return resizedImage(image, std::floor(image.size().width * scale), std::floor(image.size().height * scale));
}

std::optional<Image> centeredFittedImage(const Image& image, double width, double height) {
    auto fitted = fittedImage(image, width, height);
    if (!fitted) return std::nullopt;
    auto canvas = Image::blank({width, height});
    if (!canvas) return std::nullopt;
    // Offsets as screen space has them (y up): the picture sits at (-offsetX, -offsetY) from the bottom-left.
    const double offsetX = std::floor((fitted->size().width - width) / 2);
    const double offsetY = std::floor((fitted->size().height - height) / 2);
    const double left = -offsetX;
    // Turns the bottom-left offset into cairo's distance from the top. A 25-high picture on a
    // 50-high canvas has offsetY = floor(-12.5) = -13, so top is 50 - 13 - 25 = 12 and the odd
    // point goes to the bottom margin.
    const double top = height - (-offsetY) - fitted->size().height;
    auto cr = Cairo::Context::create(canvas->surface());
    cr->set_source(fitted->surface(), left, top);
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->rectangle(left, top, fitted->size().width, fitted->size().height);
    cr->fill();
    canvas->surface()->flush();
    return canvas;
}

Image rotatedImage(const Image& image, double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    const Size old = image.size();
    const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    // Round away the last bits of cos(90 degrees) and the like, so a quarter turn swaps the sides exactly.
    auto tidy = [](double v) { return std::round(v * 1e9) / 1e9; };
    // The box that encloses the turned picture. For 100 x 50 at 30 degrees it is 86.60 + 25 =
    // 111.60 wide and 50 + 43.30 = 93.30 high, held in 112 x 94 pixels.
    const Size size{tidy(old.width * c + old.height * s), tidy(old.width * s + old.height * c)};
    auto result = Image::blank(size);
    if (!result || !image.hasPixels()) return Image({}, size);
    auto cr = Cairo::Context::create(result->surface());
    // Cairo applies these three steps to the picture in reverse order: its centre moves to the
    // origin, it turns there, and then it moves to the centre of the new box. In another order it
    // would swing out of the box.
    cr->translate(size.width / 2, size.height / 2);
    // Counter-clockwise on screen is a negative angle in cairo's y-down space.
    cr->rotate(-angle);
    cr->translate(-old.width / 2, -old.height / 2);
    cr->set_source(image.surface(), 0, 0);
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->rectangle(0, 0, old.width, old.height);
    cr->fill();
    result->surface()->flush();
    return *result;
}

Image roundedMaskImage(double radius) {
    const double r = std::max(0.0, radius);
    // The extra point is the middle that stretches: radius 8 gives a 17 x 17 mask with 8-point
    // corners around a single row and column.
    auto image = Image::blank({2 * r + 1, 2 * r + 1});
    if (!image) return Image();
    auto cr = Cairo::Context::create(image->surface());
    ellipticalRectPath(cr, {0, 0, 2 * r + 1, 2 * r + 1}, r, r);
    cr->set_source_rgba(0, 0, 0, 1);
    cr->fill();
    image->surface()->flush();
    return *image;
}

void drawNineSlice(const Cairo::RefPtr<Cairo::Context>& cr, const Image& image, double inset, const Rect& rect) {
    if (!image.hasPixels()) return;
    const double w = image.size().width, h = image.size().height;
    // Half the shorter side is the most an inset can take, otherwise the source middle would have
    // a negative width.
    const double in = std::clamp(inset, 0.0, std::min(w, h) / 2);
    // Source and destination columns and rows: left inset, stretched middle, right inset.
    const double sx[] = {0, in, w - in, w}, sy[] = {0, in, h - in, h};
    // With the 17-point mask, inset 8 and a rectangle 100 wide at x = 0, the columns are 0, 8, 92
    // and 100: the source column from 8 to 9 stretches over 84 points.
    const double dx[] = {rect.x, rect.x + in, rect.maxX() - in, rect.maxX()};
    const double dy[] = {rect.y, rect.y + in, rect.maxY() - in, rect.maxY()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            // Slices without area are passed over. They would divide by zero or give cairo a scale
            // it cannot invert, which puts the context into an error state. This also covers a
            // rectangle narrower than two insets, whose middle comes out negative.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cr->save();
            // The paint below has no bounds of its own, so the clip is what holds it to this cell.
            cr->rectangle(dx[col], dy[row], dw, dh);
            cr->clip();
            cr->translate(dx[col], dy[row]);
            cr->scale(dw / sw, dh / sh);
            // Shifts the image so that the slice's top-left corner falls on the cell's, in source
            // units because the scale is already set.
            cr->set_source(image.surface(), -sx[col], -sy[row]);
            cairo_pattern_set_extend(cairo_get_source(cr->cobj()), CAIRO_EXTEND_PAD);
            cr->paint();
            cr->restore();
        }
    }
}

cairo_region_t* roundedMaskRegion(double radius, int width, int height) {
    // A region without rectangles still belongs to the caller, so the result is destroyed the same
    // way in both cases.
    if (width <= 0 || height <= 0) return cairo_region_create();
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_A1, width, height);
    auto cr = Cairo::Context::create(surface);
    // Whole pixels only: a pixel is in when the mask covers it at least half.
    cr->set_antialias(Cairo::ANTIALIAS_NONE);
    drawNineSlice(cr, roundedMaskImage(radius), radius, {0, 0, double(width), double(height)});
    surface->flush();
    return gdk_cairo_region_create_from_surface(surface->cobj());
}

Cairo::RefPtr<Cairo::Pattern> popGroup(const Cairo::RefPtr<Cairo::Context>& cr) {
    // cairo_pop_group hands over its reference: the wrapper takes it instead of adding one.
    return Cairo::RefPtr<Cairo::Pattern>(new Cairo::Pattern(cairo_pop_group(cr->cobj()), true));
}

void roundedRectPath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& rect, std::optional<double> topLeft,
                     std::optional<double> topRight, std::optional<double> bottomLeft,
                     std::optional<double> bottomRight) {
    constexpr double pi = std::numbers::pi;
    // Negative radii count as absent and give a square corner. Larger ones are used as given, so
    // the caller must keep neighbouring radii within the side they share.
    auto r = [](std::optional<double> v) { return v && *v > 0 ? *v : 0.0; };
    const double tl = r(topLeft), tr = r(topRight), bl = r(bottomLeft), br = r(bottomRight);
    // A new sub-path has no current point: the first arc or line starts it, and the close joins back to it.
    cr->begin_new_sub_path();
    if (tr > 0)
        cr->arc(rect.maxX() - tr, rect.y + tr, tr, -pi / 2, 0);
    else
        cr->line_to(rect.maxX(), rect.y);
    if (br > 0)
        cr->arc(rect.maxX() - br, rect.maxY() - br, br, 0, pi / 2);
    else
        cr->line_to(rect.maxX(), rect.maxY());
    if (bl > 0)
        cr->arc(rect.x + bl, rect.maxY() - bl, bl, pi / 2, pi);
    else
        cr->line_to(rect.x, rect.maxY());
    if (tl > 0)
        cr->arc(rect.x + tl, rect.y + tl, tl, pi, 3 * pi / 2);
    else
        cr->line_to(rect.x, rect.y);
    cr->close_path();
}

void roundedRectPath(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& rect, double radius) {
    // The inner max keeps the upper bound at 0 or more for a rectangle with a negative side,
    // because std::clamp needs its bounds in order.
    const double r = std::clamp(radius, 0.0, std::max(0.0, std::min(rect.width, rect.height) / 2));
    if (r <= 0) {
        cr->rectangle(rect.x, rect.y, rect.width, rect.height);
        return;
    }
    roundedRectPath(cr, rect, r, r, r, r);
}

void paintRoundedMaskedPanel(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& rect, double radius, bool dark) {
    cr->save();
    // SOURCE with a transparent colour erases instead of blending. The paint covers the whole
    // clip, not just rect, so the corners outside the mask are cleared too.
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    cr->set_operator(Cairo::OPERATOR_OVER);
    // The mask is drawn into a group of its own because only its alpha is wanted; drawn directly,
    // its black would show.
    cr->push_group();
    drawNineSlice(cr, roundedMaskImage(radius), radius, rect);
    auto mask = popGroup(cr);
    // The same two greys, 40 and 236, are the menu backgrounds in MenuPopup.cpp.
    const double shade = (dark ? 40 : 236) / 255.0;
    cr->set_source_rgba(shade, shade, shade, 0.92);
    cr->mask(mask);
    cr->restore();
}

} // namespace tav
