// keptOnScreen in screen space (y up) against a 1920x1080 screen with margins 5.
#include "controls/WindowGeometry.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Gives keptOnScreen a table of screens and frames and compares the outcome. An empty optional
// means the frame already fits; otherwise the result is the moved frame, whose size stays the same
// even when it is larger than the screen.
struct KeepCase {
    const char* name;
    Rect screen;
    Rect frame;
    std::optional<Rect> moved;
};

class KeepOnScreen : public testing::TestWithParam<KeepCase> {};

TEST_P(KeepOnScreen, MovesOnlyWhenNeeded) {
    EXPECT_EQ(keptOnScreen(GetParam().frame, GetParam().screen, 5, 5), GetParam().moved);
}

const Rect screen{0, 0, 1920, 1080};

// A frame at x 1540 with width 400 ends at 1940, 25 past the limit of 1915, so it moves to 1515.
// When a frame cannot fit, the left or bottom margin wins. On the screen with negative x the right
// limit is -5, which gives -405.
INSTANTIATE_TEST_SUITE_P(
    WindowGeometry, KeepOnScreen,
    testing::Values(
        KeepCase{"InsideUntouched", screen, {100, 100, 400, 300}, std::nullopt},
        KeepCase{"ExactlyAtTheMargins", screen, {5, 5, 1910, 1070}, std::nullopt},
        KeepCase{"RightOverflowMovesByOverflowPlusMargin", screen, {1540, 100, 400, 300}, Rect{1515, 100, 400, 300}},
        KeepCase{"LeftOverflow", screen, {-50, 100, 400, 300}, Rect{5, 100, 400, 300}},
        KeepCase{"TooWideKeepsTheLeftMargin", screen, {300, 100, 2000, 300}, Rect{5, 100, 2000, 300}},
        KeepCase{"TopOverflow", screen, {100, 900, 400, 300}, Rect{100, 775, 400, 300}},
        KeepCase{"BelowTheBottom", screen, {100, -40, 400, 300}, Rect{100, 5, 400, 300}},
        KeepCase{"TooHighKeepsTheBottomMargin", screen, {100, 200, 400, 1200}, Rect{100, 5, 400, 1200}},
        KeepCase{"ScreenLeftOfPrimary", Rect{-1280, 56, 1280, 1024}, {-100, 500, 400, 300}, Rect{-405, 500, 400, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
