// Conversions and the screen list over fixed monitor lists; frames in the tables are in screen space (y up).
#include "platform/ScreenSpace.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

class FixedMonitors final : public MonitorSource {
  public:
    std::vector<MonitorInfo> list;
    std::optional<Point> mouse;
    std::vector<MonitorInfo> monitors() const override { return list; }
    std::optional<Point> pointer() const override { return mouse; }
};

struct ConversionCase {
    const char* name;
    Rect primary; // GDK
    Rect frame;   // screen space
    Rect gdk;
};

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, RectanglesRoundTrip) {
    const auto& c = GetParam();
    EXPECT_EQ(ScreenSpace::toGdk(c.frame, c.primary), c.gdk);
    EXPECT_EQ(ScreenSpace::fromGdk(c.gdk, c.primary), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenSpace, Conversion,
    testing::Values(ConversionCase{"BottomLeftCorner", {0, 0, 1920, 1080}, {0, 0, 100, 50}, {0, 1030, 100, 50}},
                    ConversionCase{"TopRightCorner", {0, 0, 1920, 1080}, {1820, 1030, 100, 50}, {1820, 0, 100, 50}},
                    // Primary not at the root origin: its bottom-left is still (0, 0).
                    ConversionCase{"PrimaryOffset", {1280, 200, 1920, 1080}, {0, 0, 300, 200}, {1280, 1080, 300, 200}},
                    // A monitor above the primary has y beyond the primary's height.
                    ConversionCase{"AbovePrimary", {0, 768, 1366, 768}, {0, 768, 1024, 768}, {0, 0, 1024, 768}},
                    ConversionCase{
                        "LeftOfPrimary", {1280, 0, 1920, 1080}, {-1280, 56, 1280, 1024}, {0, 0, 1280, 1024}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenSpace, PointsFlipAgainstThePrimaryTop) {
    const Rect primary{0, 100, 800, 600};
    EXPECT_EQ(ScreenSpace::toGdk(Point{10, 0}, primary), (Point{10, 700}));
    EXPECT_EQ(ScreenSpace::fromGdk(Point{10, 100}, primary), (Point{10, 600}));
}

TEST(ScreenSpace, ScreensListThePrimaryFirstInScreenSpace) {
    FixedMonitors monitors;
    monitors.list = {{{0, 0, 1280, 1024}, false, "DP-1", ""}, {{1280, 0, 1920, 1080}, true, "HDMI-1", "ACME"}};
    ScreenSpace space(monitors);
    const auto screens = space.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(screens[0].primary);
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(screens[1].frame, (Rect{-1280, 56, 1280, 1024}));
    EXPECT_EQ(space.mainScreen()->gdkFrame, (Rect{1280, 0, 1920, 1080}));
}

TEST(ScreenSpace, WithoutAFlaggedPrimaryTheFirstMonitorIsMain) {
    FixedMonitors monitors;
    monitors.list = {{{0, 0, 800, 600}, false, "screen", ""}, {{800, 0, 800, 600}, false, "other", ""}};
    ScreenSpace space(monitors);
    EXPECT_EQ(space.mainScreen()->gdkFrame, (Rect{0, 0, 800, 600}));
    FixedMonitors none;
    EXPECT_FALSE(ScreenSpace(none).mainScreen());
}

TEST(ScreenSpace, DisplayNumbersAreStableDistinctAndNeverZero) {
    const MonitorInfo a{{}, true, "screen", ""};
    const MonitorInfo b{{}, false, "HDMI-1", "ACME"};
    const MonitorInfo split{{}, false, "HDMI-1ACME", ""};
    EXPECT_EQ(ScreenSpace::displayNumber(a),
              ScreenSpace::displayNumber(MonitorInfo{{1, 2, 3, 4}, false, "screen", ""}));
    EXPECT_NE(ScreenSpace::displayNumber(a), ScreenSpace::displayNumber(b));
    EXPECT_NE(ScreenSpace::displayNumber(b), ScreenSpace::displayNumber(split));
    for (const auto& m : {a, b, split, MonitorInfo{}}) {
        EXPECT_NE(ScreenSpace::displayNumber(m), 0u);
        EXPECT_LE(ScreenSpace::displayNumber(m), 0x7fffffffu);
    }
}

struct MouseCase {
    const char* name;
    Point pointer; // GDK root pixels
    std::optional<int> screenIndex;
};

class MouseScreen : public testing::TestWithParam<MouseCase> {};

// Two 1920x1080 monitors side by side, the left one primary.
TEST_P(MouseScreen, FirstScreenHoldingThePointer) {
    FixedMonitors monitors;
    monitors.list = {{{0, 0, 1920, 1080}, true, "left", ""}, {{1920, 0, 1920, 1080}, false, "right", ""}};
    monitors.mouse = GetParam().pointer;
    ScreenSpace space(monitors);
    const auto screen = space.screenUnderMouse();
    ASSERT_EQ(screen.has_value(), GetParam().screenIndex.has_value());
    if (screen) {
        EXPECT_EQ(*screen, space.screens()[*GetParam().screenIndex]);
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSpace, MouseScreen,
                         testing::Values(MouseCase{"Inside", {100, 100}, 0},
                                         MouseCase{"SharedEdgeBelongsToTheRight", {1920, 500}, 1},
                                         MouseCase{"LastColumn", {3839, 0}, 1},
                                         MouseCase{"PastTheRight", {3840, 10}, std::nullopt},
                                         MouseCase{"BottomRowOutside", {10, 1080}, std::nullopt},
                                         MouseCase{"FarAway", {50000, 50000}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenSpace, NoPointerMeansNoScreen) {
    FixedMonitors monitors;
    monitors.list = {{{0, 0, 800, 600}, true, "screen", ""}};
    EXPECT_FALSE(ScreenSpace(monitors).screenUnderMouse());
}

TEST(ScreenSpace, FrameBelongsToTheScreenItOverlapsMost) {
    FixedMonitors monitors;
    monitors.list = {{{0, 0, 1920, 1080}, true, "left", ""}, {{1920, 0, 1920, 1080}, false, "right", ""}};
    ScreenSpace space(monitors);
    EXPECT_EQ(space.screenForFrame({1800, 100, 400, 300})->gdkFrame.x, 1920);
    EXPECT_EQ(space.screenForFrame({1700, 100, 400, 300})->gdkFrame.x, 0);
    // Off every screen: the main screen.
    EXPECT_EQ(space.screenForFrame({9000, 9000, 10, 10})->gdkFrame.x, 0);
}

} // namespace
