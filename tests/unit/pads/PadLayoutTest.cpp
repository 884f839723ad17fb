// Child rectangles of the pad window and the resize rule, without a display.
#include "pads/PadLayout.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::padlayout;

TEST(PadLayout, EnclosurePinsToFillOrOneSide) {
    EXPECT_EQ(enclosureRect(Side::fill, 300, 500, 700), (Rect{0, 0, 500, 700}));
    EXPECT_EQ(enclosureRect(Side::left, 300, 500, 700), (Rect{0, 0, 300, 700}));
    // Pinned right, x is the window width less the pinned width: 500 - 300 = 200.
    EXPECT_EQ(enclosureRect(Side::right, 300, 500, 700), (Rect{200, 0, 300, 700}));
    // Narrower than the pinned width while sliding: the content keeps its width and is cut on the left.
    EXPECT_EQ(enclosureRect(Side::right, 300, 100, 700), (Rect{-200, 0, 300, 700}));
}

struct PadViewCase {
    const char* name;
    // The view starts at the strip unless that leaves less than minWidth; then it starts at width
    // - minWidth. With strip 60 and width 500, a minimum of 300 fits and x stays 60, 480 gives x =
    // 20, and 600 gives x = -100.
    double strip, inset, minWidth, width;
    Rect expected;
};
class PadViewRectTest : public testing::TestWithParam<PadViewCase> {};

TEST_P(PadViewRectTest, BeginsAtTheStripOrUnderIt) {
    const auto& c = GetParam();
    // The height is 600 in each row, so the inset of 28 leaves 572.
    EXPECT_EQ(padViewRect(c.strip, c.inset, c.minWidth, c.width, 600), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rects, PadViewRectTest,
                         testing::Values(PadViewCase{"noMinimumStartsAtStrip", 60, 0, 0, 500, {60, 0, 440, 600}},
                                         PadViewCase{"roomyStartsAtStrip", 60, 0, 300, 500, {60, 0, 440, 600}},
                                         PadViewCase{"narrowExtendsUnderStrip", 60, 0, 480, 500, {20, 0, 480, 600}},
                                         PadViewCase{"tooNarrowGoesNegative", 60, 0, 600, 500, {-100, 0, 600, 600}},
                                         PadViewCase{"topInset", 0, 28, 0, 500, {0, 28, 500, 572}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PadLayout, ResizeKeepsOppositeEdgesAndLimits) {
    const Rect start{100, 100, 500, 400};
    // A maximum of 0 means no limit: the width grows to 550.
    EXPECT_EQ(resizeFrame(start, edgeRight, 50, 0, {400, 300}, {0, 0}), (Rect{100, 100, 550, 400}));
    EXPECT_EQ(resizeFrame(start, edgeLeft, 50, 0, {400, 300}, {0, 0}), (Rect{150, 100, 450, 400}));
    // Moving the left edge by 200 would leave a width of 300. The minimum of 400 stops it at x =
    // 200, so the right edge stays at 600.
    EXPECT_EQ(resizeFrame(start, edgeLeft, 200, 0, {400, 300}, {0, 0}), (Rect{200, 100, 400, 400}));
    // Two edges at once: the top rises by 20 to y = 80 while the bottom stays at 500, and the
    // right edge adds 10.
    EXPECT_EQ(resizeFrame(start, edgeTop | edgeRight, 10, -20, {400, 300}, {0, 0}), (Rect{100, 80, 510, 420}));
    // The height would be 900 and is held at the maximum of 600.
    EXPECT_EQ(resizeFrame(start, edgeBottom, 0, 500, {400, 300}, {800, 600}), (Rect{100, 100, 500, 600}));
}

// Root space, y down; the window is the part of the whole frame inside the screen.
TEST(PadLayout, AClippedWindowKeepsTheCornerWhereThePadIsWhole) {
    const Rect whole{0, 0, 400, 600};
    struct Case {
        const char* name;
        Rect whole;
        Corner expected;
    } cases[] = {
        {"unclipped", whole, Corner::topLeft},
        {"cutOnTheRight", {1100, 100, 400, 600}, Corner::topLeft},
        {"cutOnTheLeft", {-300, 100, 400, 600}, Corner::topRight},
        {"cutAtTheTop", {100, -300, 400, 600}, Corner::bottomLeft},
        {"cutAtTheTopLeft", {-300, -300, 400, 600}, Corner::bottomRight},
    };
    // The kept corner is the one that the visible part shares with the whole frame. At x = -300
    // with width 400 only 0 to 100 is visible, so the right edge is the true one; at x = 1100 the
    // right side is cut at 1280 and the left edge holds. A direction that isn't cut falls back to
    // left or top.
    const Rect screen{0, 0, 1280, 800};
    for (const auto& c : cases)
        EXPECT_EQ(keptCorner(rects::intersection(c.whole, screen), c.whole), c.expected) << c.name;
}
