// Image operations on in-memory surfaces, checked pixel by pixel (rows counted from the top, as cairo does).
#include "controls/ImageOperations.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tav;

namespace {

// Builds a surface filled with a single colour. Image::blank's result is dereferenced unchecked,
// so callers must pass sizes it accepts.
Image solid(double w, double h, double r, double g, double b, double a = 1) {
    auto image = Image::blank({w, h});
    auto cr = Cairo::Context::create(image->surface());
    cr->set_source_rgba(r, g, b, a);
    cr->paint();
    // cairo requires a flush before the pixel memory is read directly, as pixel() does.
    image->surface()->flush();
    return *image;
}

// Premultiplied ARGB of one pixel.
uint32_t pixel(const Image& image, int x, int y) {
    auto s = image.surface();
    s->flush();
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast, and
    // x then counts whole 32-bit pixels. Nothing checks the range, so x and y must lie inside the
    // surface.
    return reinterpret_cast<const uint32_t*>(s->get_data() + y * s->get_stride())[x];
}

uint32_t alphaAt(const Image& image, int x, int y) { return pixel(image, x, y) >> 24; }

// The first and last rows holding any opaque pixel in column x.
std::pair<int, int> opaqueRows(const Image& image, int x) {
    // Stays {-1, -1} when no row is fully opaque. Blended edge rows below 255 don't count, and a
    // gap between the two ends would go unnoticed.
    int first = -1, last = -1;
    for (int y = 0; y < image.surface()->get_height(); ++y)
        if (alphaAt(image, x, y) == 255) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

struct FitCase {
    const char* name;
    Size source;
    Size fitted;
    std::pair<int, int> rows; // opaque rows in the middle column once centred on 80 x 80
    // Leftmost opaque column in row 40. A 40-wide result on the 80-wide canvas leaves (80 - 40) /
    // 2 = 20 clear columns, so it starts at 20.
    int firstColumn;
};

class FitAndCentre : public testing::TestWithParam<FitCase> {};

TEST_P(FitAndCentre, OnAnEightyPointCanvas) {
    const auto& c = GetParam();
    const Image source = solid(c.source.width, c.source.height, 1, 0, 0);
    auto fitted = fittedImage(source, 80, 80);
    // ASSERT rather than EXPECT, because the result is dereferenced next.
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->size(), c.fitted);
    auto centred = centeredFittedImage(source, 80, 80);
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->size(), (Size{80, 80}));
    EXPECT_EQ(opaqueRows(*centred, 40), c.rows);
    EXPECT_EQ(alphaAt(*centred, c.firstColumn, 40), 255u);
    // An image that fills the width has no left margin, and column -1 would read outside the row.
    if (c.firstColumn > 0) {
        EXPECT_EQ(alphaAt(*centred, c.firstColumn - 1, 40), 0u);
    }
}

// The smaller of the two ratios sets the scale. For 200 x 100 that is min(80 / 200, 80 / 100) =
// 0.4, giving 80 x 40 with 20 clear rows above and below. "Small" shows that fitting also
// enlarges, here by 8.
INSTANTIATE_TEST_SUITE_P(
    ImageOperations, FitAndCentre,
    testing::Values(FitCase{"Wide", {200, 100}, {80, 40}, {20, 59}, 0},
                    // 47.2 floors to 47; the odd point goes to the bottom margin (17 below, 16 above).
                    FitCase{"OddLeftover", {100, 59}, {80, 47}, {16, 62}, 0},
                    FitCase{"Tall", {50, 100}, {40, 80}, {0, 79}, 20},
                    FitCase{"Small", {10, 10}, {80, 80}, {0, 79}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageOperations, SizesNoImageMayHaveGiveNone) {
    const Image source = solid(10, 10, 0, 0, 0);
    EXPECT_FALSE(resizedImage(source, 0, 10));
    EXPECT_FALSE(resizedImage(source, 10, -1));
    EXPECT_FALSE(resizedImage(source, 20000, 10));
    EXPECT_FALSE(fittedImage(source, std::numeric_limits<double>::infinity(), 10));
    // The scale is 80 / 1000 = 0.08, so the height of 0.08 floors to 0 and no image can be made.
    EXPECT_FALSE(centeredFittedImage(solid(1000, 1, 0, 0, 0), 80, 80)) << "fits to 80 x 0";
    // A size without a surface is not enough, since there are no pixels to scale.
    EXPECT_FALSE(resizedImage(Image({}, {10, 10}), 5, 5));
    // Plain resizing takes both sides as given and doesn't keep the proportions.
    EXPECT_EQ(resizedImage(source, 7, 3)->size(), (Size{7, 3}));
}

TEST(ImageOperations, RoundedWithNegativeRadiusIsNearlyRound) {
    const Image rounded = roundedImage(solid(32, 32, 0, 0, 1), -1, 1);
    EXPECT_EQ(alphaAt(rounded, 0, 0), 0u);
    EXPECT_EQ(alphaAt(rounded, 31, 31), 0u);
    // The pixel's corner nearest the arc centre (15.24, 15.24) is (4, 4), about 15.9 away. That is
    // beyond the radius, so no part of the pixel is covered.
    EXPECT_EQ(alphaAt(rounded, 3, 3), 0u) << "radius 15.24 reaches this far into the corner";
    EXPECT_EQ(alphaAt(rounded, 16, 16), 255u);
    EXPECT_EQ(alphaAt(rounded, 16, 0), 255u);
    const Image faded = roundedImage(solid(32, 32, 0, 0, 1), 4, 0.5);
    // Half of 255 is 127.5, so the tolerance allows for rounding either way.
    EXPECT_NEAR(double(alphaAt(faded, 16, 16)), 128, 1);
    EXPECT_EQ(alphaAt(faded, 10, 0), alphaAt(faded, 16, 16)) << "radius 4 leaves the edge middle alone";
}

TEST(ImageOperations, RotationTurnsCounterClockwiseAndSwapsSides) {
    // 40 x 20, opaque red marker in the top-right 5 x 5 corner, the rest transparent.
    auto source = *Image::blank({40, 20});
    {
        // The inner block releases the context before the surface is handed to the rotation.
        auto cr = Cairo::Context::create(source.surface());
        cr->set_source_rgb(1, 0, 0);
        cr->rectangle(35, 0, 5, 5);
        cr->fill();
    }
    const Image turned = rotatedImage(source, 90);
    EXPECT_EQ(turned.size(), (Size{20, 40}));
    // A counter-clockwise quarter turn sends (x, y) to (y, 40 - x), so the marker at x 35..40, y
    // 0..5 lands on x 0..5, y 0..5.
    EXPECT_EQ(pixel(turned, 2, 2), 0xffff0000u) << "top-right goes to top-left";
    // A clockwise turn would have put the marker here, at x 15..20, y 35..40.
    EXPECT_EQ(alphaAt(turned, 17, 37), 0u);
    const Image diagonal = rotatedImage(solid(10, 10, 0, 0, 0), 45);
    EXPECT_NEAR(diagonal.size().width, 14.1421356, 1e-6);
    // The size keeps the fraction of 10 * sqrt(2), while the surface needs whole pixels and rounds
    // up so that nothing is cut off.
    EXPECT_EQ(diagonal.surface()->get_width(), 15);
}

TEST(ImageOperations, InvertKeepsAlphaAndTintKeepsTransparency) {
    auto source = *Image::blank({2, 1});
    {
        auto cr = Cairo::Context::create(source.surface());
        cr->set_source_rgba(1, 0.2, 0, 1);
        cr->rectangle(0, 0, 1, 1);
        cr->fill();
    }
    const Image inverted = invertedImage(source);
    // The source bytes are ff, 33, 00 (0.2 * 255 = 51 = 0x33), and each is subtracted from ff.
    EXPECT_EQ(pixel(inverted, 0, 0), 0xff00ccffu);
    EXPECT_EQ(pixel(inverted, 1, 0), 0u);
    EXPECT_EQ(pixel(source, 0, 0), 0xffff3300u) << "the argument stays untouched";
    const Image half = invertedImage(solid(1, 1, 1, 1, 1, 0.5));
    // Premultiplied half-transparent white is stored as 0x80808080. Its inverse is black at the
    // same alpha, whereas subtracting the stored bytes from 255 would leave 0x7f in each colour
    // channel.
    EXPECT_EQ(pixel(half, 0, 0), 0x80000000u);

    const Image tinted = tintedImage(source, {0, 1, 0, 1});
    EXPECT_EQ(pixel(tinted, 0, 0), 0xff00ff00u);
    EXPECT_EQ(pixel(tinted, 1, 0), 0u);
    EXPECT_FALSE(invertedImage(Image({}, {3, 4})).hasPixels());
    EXPECT_EQ(invertedImage(Image({}, {3, 4})).size(), (Size{3, 4}));
}

TEST(ImageOperations, RoundedMaskStretchesWithRoundCorners) {
    const Image mask = roundedMaskImage(10);
    // Two corners of 10 with a single point between them, which is the part that can stretch: 10 +
    // 1 + 10 = 21.
    EXPECT_EQ(mask.size(), (Size{21, 21}));
    EXPECT_EQ(alphaAt(mask, 0, 0), 0u);
    EXPECT_EQ(alphaAt(mask, 10, 10), 255u);
    EXPECT_EQ(pixel(mask, 10, 0), 0xff000000u);

    auto canvas = *Image::blank({200, 60});
    drawNineSlice(Cairo::Context::create(canvas.surface()), mask, 10, {0, 0, 200, 60});
    canvas.surface()->flush();
    EXPECT_EQ(alphaAt(canvas, 0, 0), 0u);
    EXPECT_EQ(alphaAt(canvas, 199, 59), 0u);
    // The pixel's nearest corner (2, 3) is about 10.6 from the arc centre (10, 10), so it lies
    // wholly outside the curve.
    EXPECT_EQ(alphaAt(canvas, 1, 2), 0u) << "the corner keeps radius 10, not stretched";
    // Stretched slices are interpolated: nearly opaque is enough.
    EXPECT_GE(alphaAt(canvas, 100, 0), 250u);
    EXPECT_GE(alphaAt(canvas, 0, 30), 250u);
    EXPECT_GE(alphaAt(canvas, 100, 30), 250u);
}

TEST(ImageOperations, RoundedMaskRegionLeavesTheCornersOut) {
    cairo_region_t* region = roundedMaskRegion(10, 200, 60);
    EXPECT_FALSE(cairo_region_contains_point(region, 0, 0));
    EXPECT_FALSE(cairo_region_contains_point(region, 1, 2));
    EXPECT_FALSE(cairo_region_contains_point(region, 199, 59));
    EXPECT_TRUE(cairo_region_contains_point(region, 100, 0));
    EXPECT_TRUE(cairo_region_contains_point(region, 0, 30));
    EXPECT_TRUE(cairo_region_contains_point(region, 199, 30));
    EXPECT_TRUE(cairo_region_contains_point(region, 10, 10));
    // The caller owns the region. The checks above are EXPECT, so a failing one still reaches this
    // release.
    cairo_region_destroy(region);
}

TEST(ImageOperations, PoppedGroupIsFreedWithItsLastHolder) {
    auto canvas = *Image::blank({4, 4});
    auto cr = Cairo::Context::create(canvas.surface());
    cr->push_group();
    auto group = popGroup(cr);
    // A count of 2 would mean the wrapper took a reference of its own on top of the one cairo
    // hands over, and the group would outlive its last holder.
    EXPECT_EQ(cairo_pattern_get_reference_count(group->cobj()), 1u);
}

// Under the sanitizers this also fails when painting leaves its mask group behind.
TEST(ImageOperations, RoundedPanelClearsTheCornersAndFillsTheRestInTheThemesGrey) {
    const struct {
        bool dark;
        uint32_t grey;
    } cases[] = {{false, 236}, {true, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        // Opaque red underneath exposes anything left behind: at 92 % opacity over it, the light
        // panel's red channel would read about 237 instead of 217.
        Image canvas = solid(60, 40, 1, 0, 0);
        paintRoundedMaskedPanel(Cairo::Context::create(canvas.surface()), {0, 0, 60, 40}, 10, c.dark);
        EXPECT_EQ(pixel(canvas, 0, 0), 0u) << "cleared, not painted over";
        const uint32_t middle = pixel(canvas, 30, 20);
        // Premultiplied at 92 % opacity.
        EXPECT_NEAR(double(middle >> 24), 0.92 * 255, 1);
        // Red, green and blue in turn, all expected equal because the panel is grey: 0.92 * 236 is
        // about 217 and 0.92 * 40 about 37.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(double((middle >> shift) & 0xff), 0.92 * c.grey, 1);
    }
}

TEST(ImageOperations, RoundedRectPathSquaresCornersWithoutRadius) {
    auto canvas = *Image::blank({40, 40});
    auto cr = Cairo::Context::create(canvas.surface());
    // An absent radius and a radius of 0 must both give a square corner, so one of each is passed.
    roundedRectPath(cr, {0, 0, 40, 40}, 15, std::nullopt, 0, 15);
    cr->fill();
    canvas.surface()->flush();
    EXPECT_EQ(alphaAt(canvas, 0, 0), 0u);    // top-left rounded
    EXPECT_EQ(alphaAt(canvas, 39, 0), 255u); // top-right square
    EXPECT_EQ(alphaAt(canvas, 0, 39), 255u); // bottom-left square
    EXPECT_EQ(alphaAt(canvas, 39, 39), 0u);  // bottom-right rounded
}

} // namespace
