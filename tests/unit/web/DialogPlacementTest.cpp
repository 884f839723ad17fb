// Where a page's dialog stands: over the middle of its pad, inside the work area of the pad's monitor. Pads at the
// right edge of 1280 and 1600 pixel screens, as they first open, with dialogs as wide as a paragraph alert.
#include "web/dialogs/DialogPlacement.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct PlacementCase {
    const char* name;
    Rect pad;
    Size dialog;
    Rect workArea;
    Point origin;
};

class DialogPlacementCases : public testing::TestWithParam<PlacementCase> {};

TEST_P(DialogPlacementCases, OverThePadInsideTheWorkArea) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(dialogOrigin(c.pad, c.dialog, c.workArea), c.origin);
}

constexpr Rect screen1280{0, 0, 1280, 800}, screen1600{0, 0, 1600, 900};
// The first launch's pad at the right edge.
constexpr Rect rightPad1280{740, 50, 525, 700}, rightPad1600{1060, 50, 525, 800};

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPlacementCases,
    testing::Values(PlacementCase{"NarrowOverItsPad", rightPad1280, {300, 150}, screen1280, {852, 325}},
                    PlacementCase{"WideAtTheRightEdge1280", rightPad1280, {626, 200}, screen1280, {654, 300}},
                    PlacementCase{"WideAtTheRightEdge1600", rightPad1600, {626, 200}, screen1600, {974, 350}},
                    PlacementCase{"WideAtTheLeftEdge", {15, 50, 525, 700}, {626, 200}, screen1280, {0, 300}},
                    // Under a top panel and above a bottom one.
                    PlacementCase{"TallPadUnderPanels", {740, 0, 525, 800}, {626, 700}, {0, 30, 1280, 740}, {654, 50}},
                    PlacementCase{
                        "OnTheSecondMonitor", {2940, 50, 525, 700}, {626, 200}, {1280, 0, 1920, 1080}, {2574, 300}},
                    // Larger than the work area: its title and the start of its lines stay on it.
                    PlacementCase{"LargerThanTheWorkArea", rightPad1280, {1400, 900}, screen1280, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
