// The main pad's frames, side and drag-out rule as tables in pad coordinates (y up).
#include "pads/MainPadGeometry.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::mainpad;

namespace {

// Checks the functions that place the main pad, which work on plain values without a window.
// edgeFrame gives the shown or hidden frame, positionFor the side, isPastScreenEdge the drag-out
// decision, collapseHidden the frame used beside a second monitor, and continuesFrom and
// slideDuration the course of a slide. A position is a sum of bits: 1 left, 2 right, 4 top and 8
// bottom, so 6 is right and top. The helper makes a screen whose full area is 25 higher than its
// visible one.
PadScreen screenWithVisible(Rect visible) {
    return {Rect{visible.x, visible.y, visible.width, visible.height + 25}, visible, 1};
}

struct EdgeCase {
    const char* name;
    Rect visible;
    // The size is what counts: a stored origin of 10, 10 leads to the same place as an empty
    // frame.
    Rect mainFrame;
    Size minimum;
    int position;
    PadTriggerPlace trigger;
    bool hidden;
    Rect expected;
    // True when the default size replaced an unusable one and the caller should save it. A frame
    // that was merely clamped or raised is not to be stored, so the user's size survives a smaller
    // screen.
    bool stored;
};

class EdgeFrameTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeFrameTest, GivesTheFrameForSideStateAndTrigger) {
    const auto& c = GetParam();
    const auto result =
        edgeFrame(screenWithVisible(c.visible), c.hidden, c.position, c.trigger, c.mainFrame, c.minimum);
    EXPECT_EQ(result.frame, c.expected);
    EXPECT_EQ(result.storeAsMainFrame, c.stored);
}

// The vertical centre is 437.5, from which edge placement takes half the pad's height.
const Rect V{0, 0, 1440, 875};
const Rect size300{0, 0, 300, 500};

// Shown pads keep 15 from the side: 1440 - 300 - 15 = 1125. Hidden ones lie just outside, at 1440
// on the right or -300 on the left. An edge trigger centres the pad, 437.5 - 250 = 187.5, whatever
// the top and bottom bits say. A corner trigger uses those bits, so the top gives 875 - 500 - 15 =
// 360 shown and 875 hidden. On this screen sizes are limited to 1340 by 825, and a minimum size
// can raise a smaller frame.
INSTANTIATE_TEST_SUITE_P(
    Frames, EdgeFrameTest,
    testing::Values(
        EdgeCase{"zeroFrameTakesDefaultSize",
                 V,
                 {},
                 {},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 - 525 - 15, 437.5 - 360, 525, 720},
                 true},
        EdgeCase{"zeroHeightTakesDefaultSize",
                 V,
                 {10, 10, 30, 0},
                 {},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 - 525 - 15, 437.5 - 360, 525, 720},
                 true},
        EdgeCase{"shortScreenDefaultHeight",
                 {0, 0, 1440, 700},
                 {},
                 {},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 - 525 - 15, 350 - 300, 525, 600},
                 true},
        EdgeCase{"tallFrameClampedNotStored",
                 V,
                 {0, 0, 600, 1000},
                 {},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 - 600 - 15, 437.5 - 412.5, 600, 825},
                 false},
        EdgeCase{"wideFrameClamped",
                 V,
                 {0, 0, 1500, 500},
                 {},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 - 1340 - 15, 437.5 - 250, 1340, 500},
                 false},
        EdgeCase{"minimumSizeRaisesFrame",
                 V,
                 size300,
                 {400, 600},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 - 400 - 15, 437.5 - 300, 400, 600},
                 false},
        EdgeCase{"edgeRightShown", V, size300, {}, 6, PadTriggerPlace::Edge, false, {1125, 187.5, 300, 500}, false},
        EdgeCase{"edgeRightHidden", V, size300, {}, 6, PadTriggerPlace::Edge, true, {1440, 187.5, 300, 500}, false},
        EdgeCase{"edgeLeftShown", V, size300, {}, 5, PadTriggerPlace::Edge, false, {15, 187.5, 300, 500}, false},
        EdgeCase{"edgeLeftHidden", V, size300, {}, 5, PadTriggerPlace::Edge, true, {-300, 187.5, 300, 500}, false},
        EdgeCase{
            "edgeBottomBitIgnored", V, size300, {}, 10, PadTriggerPlace::Edge, true, {1440, 187.5, 300, 500}, false},
        EdgeCase{
            "cornerRightTopShown", V, size300, {}, 6, PadTriggerPlace::Corner, false, {1125, 360, 300, 500}, false},
        EdgeCase{
            "cornerRightTopHidden", V, size300, {}, 6, PadTriggerPlace::Corner, true, {1440, 875, 300, 500}, false},
        EdgeCase{"cornerLeftBottomShown", V, size300, {}, 9, PadTriggerPlace::Corner, false, {15, 15, 300, 500}, false},
        EdgeCase{
            "cornerLeftBottomHidden", V, size300, {}, 9, PadTriggerPlace::Corner, true, {-300, -500, 300, 500}, false},
        EdgeCase{"secondScreenOffset",
                 {1440, 100, 1920, 1000},
                 size300,
                 {},
                 6,
                 PadTriggerPlace::Edge,
                 false,
                 {1440 + 1920 - 315, 600 - 250, 300, 500},
                 false},
        EdgeCase{"secondScreenLeftHidden",
                 {1440, 100, 1920, 1000},
                 size300,
                 {},
                 5,
                 PadTriggerPlace::Edge,
                 true,
                 {1140, 350, 300, 500},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a screen there is nothing to place against, so the stored frame comes back as it is: no
// default size for its zero width and height, and no minimum applied.
TEST(EdgeFrame, WithoutAScreenAnswersTheStoredFrame) {
    const Rect stored{3, 4, 0, 0};
    const auto result = edgeFrame(std::nullopt, true, 6, PadTriggerPlace::Edge, stored, {400, 300});
    EXPECT_EQ(result.frame, stored);
    EXPECT_FALSE(result.storeAsMainFrame);
}

struct PositionCase {
    const char* name;
    Rect pad;
    int expected;
};
class PositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, DerivesSideFromCentres) {
    EXPECT_EQ(positionFor(Rect{0, 0, 1440, 900}, GetParam().pad), GetParam().expected);
}

// The pad's centre is compared with the screen's, 720 and 450. In the tie case the pad's centre is
// 620 + 100 and 300 + 150, exactly the same point, and equality counts as right and top, giving 6.
INSTANTIATE_TEST_SUITE_P(Positions, PositionTest,
                         testing::Values(PositionCase{"rightUpper", {1000, 500, 300, 300}, 6},
                                         PositionCase{"leftUpper", {100, 500, 300, 300}, 5},
                                         PositionCase{"rightLower", {1000, 50, 300, 300}, 10},
                                         PositionCase{"leftLower", {100, 50, 300, 300}, 9},
                                         PositionCase{"exactTieIsRightTop", {620, 300, 200, 300}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PastEdgeCase {
    const char* name;
    Rect pad;
    bool past;
};
class PastEdgeTest : public testing::TestWithParam<PastEdgeCase> {};

TEST_P(PastEdgeTest, SlidesOutOnlyPastTheThreshold) {
    EXPECT_EQ(isPastScreenEdge(Rect{0, 0, 1440, 875}, GetParam().pad), GetParam().past);
}

// A pad 300 wide may hang out by 100 and one 600 wide by 150; only more than that counts as past
// the edge. The last pad reaches up to 1300 on an 875 high area and still does not count, since
// the rule looks at left and right only.
INSTANTIATE_TEST_SUITE_P(Thresholds, PastEdgeTest,
                         testing::Values(PastEdgeCase{"narrowRight101Out", {1440 - 300 + 101, 100, 300, 500}, true},
                                         PastEdgeCase{"narrowRight100Out", {1440 - 300 + 100, 100, 300, 500}, false},
                                         PastEdgeCase{"narrowLeft101Out", {-101, 100, 300, 500}, true},
                                         PastEdgeCase{"narrowLeft100Out", {-100, 100, 300, 500}, false},
                                         PastEdgeCase{"wideRight151Out", {1440 - 600 + 151, 100, 600, 500}, true},
                                         PastEdgeCase{"wideRight150Out", {1440 - 600 + 150, 100, 600, 500}, false},
                                         PastEdgeCase{"topIsNotTested", {500, 800, 300, 500}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollapseHidden, NarrowsToZeroOnlyWhenAScreenIsReached) {
    // The second screen begins at x 1440, exactly where the first ends, so a pad hidden to the
    // right of the first would be seen on the second.
    const std::vector<PadScreen> two{{Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 875}, 1},
                                     {Rect{1440, 0, 1920, 1080}, Rect{1440, 0, 1920, 1080}, 2}};
    // Right side of the left monitor: the hidden frame lies on the right-hand monitor.
    EXPECT_EQ(collapseHidden({1440, 187.5, 300, 500}, two, 6), (Rect{1440, 187.5, 0, 500}));
    // Left side: x moves by the width so the zero-wide frame sits at the edge.
    EXPECT_EQ(collapseHidden({1140, 187.5, 300, 500}, two, 5), (Rect{1440, 187.5, 0, 500}));
    // Only touching the outer edge of the only monitor: unchanged.
    const std::vector<PadScreen> one{two[0]};
    // Here the frame shares an edge with the screen but covers none of it, so it keeps its width.
    EXPECT_EQ(collapseHidden({1440, 187.5, 300, 500}, one, 6), (Rect{1440, 187.5, 300, 500}));
    EXPECT_EQ(collapseHidden({-300, 187.5, 300, 500}, one, 5), (Rect{-300, 187.5, 300, 500}));
}

struct ContinueCase {
    const char* name;
    Rect current, from, to;
    bool continues;
};
class ContinueTest : public testing::TestWithParam<ContinueCase> {};

// A slide that replaces a running one may start from the window's current frame only if that frame
// lies between the new slide's ends; otherwise it would start from a place the slide never passes.
TEST_P(ContinueTest, CarriesOnOnlyFromThePath) {
    const auto& c = GetParam();
    EXPECT_EQ(continuesFrom(c.current, c.from, c.to), c.continues);
}

// The two frames differ in x alone, so the path between them is a level line from 1125 to 1440.
const Rect shown{1125, 187.5, 300, 500}, hiddenRight{1440, 187.5, 300, 500};
// x 1300 is on the path, and the target itself still counts. x 1000 is outside it, and a width of
// 310 rules a frame out wherever it is. In the corner case x and y each lie between the ends, but
// on the straight line x 1300 belongs to a y of about 646, not 500.
INSTANTIATE_TEST_SUITE_P(
    Slides, ContinueTest,
    testing::Values(
        ContinueCase{"midway", {1300, 187.5, 300, 500}, shown, hiddenRight, true},
        ContinueCase{"atTheTarget", hiddenRight, shown, hiddenRight, true},
        ContinueCase{"beyondThePath", {1000, 187.5, 300, 500}, shown, hiddenRight, false},
        ContinueCase{"otherSize", {1300, 187.5, 310, 500}, shown, hiddenRight, false},
        ContinueCase{"cornerPathsDiffer", {1300, 500, 300, 500}, {1125, 360, 300, 500}, {1440, 875, 300, 500}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlideDuration, CornerTakesHalfAsLongAgain) {
    // The edge times are 0.3 normally and 0.12 when faster. A corner multiplies them by 1.5,
    // giving 0.45 and 0.18, which are compared with a tolerance because of rounding.
    EXPECT_DOUBLE_EQ(slideDuration(false, PadTriggerPlace::Edge), 0.3);
    EXPECT_DOUBLE_EQ(slideDuration(true, PadTriggerPlace::Edge), 0.12);
    EXPECT_NEAR(slideDuration(false, PadTriggerPlace::Corner), 0.45, 1e-12);
    EXPECT_NEAR(slideDuration(true, PadTriggerPlace::Corner), 0.18, 1e-12);
}

} // namespace
