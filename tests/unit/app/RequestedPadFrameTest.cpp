// Where a sub pad goes for the window a page asked for, as a table over a 1280 x 800 primary screen whose top
// 30 points are a panel's, and a second screen to its right.
#include "app/RequestedPadFrame.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

const Rect primaryGdk{0, 0, 1280, 800};
const PadScreen underPanel{{0, 0, 1280, 800}, {0, 0, 1280, 770}, 1};
// Root coordinates (1280, 0, 1920, 1080): its top lies 280 points above the primary's.
const PadScreen right{{1280, -280, 1920, 1080}, {1280, -280, 1920, 1080}, 2};

struct FrameCase {
    const char* name;
    Rect page;
    PadScreen screen;
    Rect expected;
};

class RequestedPadFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(RequestedPadFrame, PageNumbersBecomeAStoredFrameOnTheWorkArea) {
    EXPECT_EQ(requestedPadFrame(GetParam().page, GetParam().screen, primaryGdk), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RequestedPadFrame,
    testing::Values(
        FrameCase{"NothingAskedKeepsTheDefault", {}, underPanel, {}},
        FrameCase{"PlaceAndSizeCountYUpFromTheBottom", {100, 100, 500, 300}, underPanel, {100, 400, 500, 300}},
        FrameCase{"UnderThePanelComesDownBelowIt", {100, 10, 500, 300}, underPanel, {100, 470, 500, 300}},
        FrameCase{"PastTheLeftEdgeComesBack", {-50, 100, 500, 300}, underPanel, {0, 400, 500, 300}},
        FrameCase{"PastTheBottomComesUp", {100, 700, 500, 300}, underPanel, {100, 0, 500, 300}},
        FrameCase{"SizeWithoutPlaceIsLeftToCentre", {0, 0, 400, 300}, underPanel, {0, 0, 400, 300}},
        FrameCase{"LargerThanTheWorkAreaIsCutToIt", {0, 0, 2000, 1000}, underPanel, {0, 0, 1280, 770}},
        FrameCase{"PlaceWithoutSizeTakesTheDefaultSize", {100, 100, 0, 0}, underPanel, {100, 60, 1024, 640}},
        FrameCase{"OneSideMissingTakesTheDefaultForIt", {100, 100, 500, 0}, underPanel, {100, 60, 500, 640}},
        FrameCase{"OnTheOpenersSecondScreen", {1400, 100, 500, 300}, right, {1400, 400, 500, 300}},
        FrameCase{"OnTheFirstScreenWhileTheOpenerIsOnTheSecond", {100, 100, 500, 300}, right, {1280, 400, 500, 300}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
