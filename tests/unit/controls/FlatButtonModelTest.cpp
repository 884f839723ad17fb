// The flat button's layout, icon sizing, state colours and press rules.
#include "controls/buttons/FlatButtonModel.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Checks the flat button's rules as plain functions and a small press state, with no widget
// involved. The layout cases feed sizes and an image position in and compare the origins that come
// out; the icon tests cover scaling and the mask. The appearance tests set colours and flags and
// look at which optional parts are present. The press tests walk a script of letters through one
// FlatButtonPress while a local time variable advances, then compare the final state and the click
// counts.
struct LayoutCase {
    const char* name;
    FlatButtonLayoutInput in;
    Point icon;
    Point title;
};

class FlatButtonLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FlatButtonLayoutTest, PlacesIconAndTitle) {
    const auto& c = GetParam();
    const auto l = layoutFlatButton(c.in);
    EXPECT_EQ(l.icon.origin(), c.icon);
    EXPECT_EQ(l.title.origin(), c.title);
    // The sizes must pass through untouched; layout decides the origins only.
    EXPECT_EQ(l.icon.size(), c.in.icon);
    EXPECT_EQ(l.title.size(), c.in.title);
}

// In a 30 high button a 16 high icon sits at (30 - 16) / 2 = 7, and a 15 high title at 7.5,
// rounded to 8. With padding 3 and title offset {2, 1}, the icon moves from 15 to 18 and the title
// from 54 to 54 + 3 + 2 = 59.
INSTANTIATE_TEST_SUITE_P(
    Positions, FlatButtonLayoutTest,
    testing::Values(
        LayoutCase{"imageLeft", {{100, 30}, {16, 16}, {40, 15}, 0, {}, ImagePosition::imageLeft}, {15, 7}, {54, 8}},
        LayoutCase{"imageLeftPaddedAndOffset",
                   {{100, 30}, {16, 16}, {40, 15}, 3, {2, 1}, ImagePosition::imageLeft},
                   {18, 7},
                   {59, 9}},
        LayoutCase{"imageRight", {{100, 30}, {16, 16}, {40, 15}, 0, {}, ImagePosition::imageRight}, {69, 7}, {2, 8}},
        LayoutCase{"imageBelow", {{60, 60}, {24, 24}, {30, 14}, 0, {}, ImagePosition::imageBelow}, {18, 29}, {15, 2}},
        LayoutCase{"imageAbove", {{60, 60}, {24, 24}, {30, 14}, 0, {}, ImagePosition::imageAbove}, {18, 7}, {15, 44}},
        // Centred: padding and the title offset move the icon, not the title.
        LayoutCase{
            "centredOffset", {{60, 40}, {20, 20}, {30, 14}, 0, {5, 0}, ImagePosition::imageOnly}, {25, 10}, {15, 13}},
        // Halves round away from zero: (31 - 16) / 2 = 7.5 -> 8.
        LayoutCase{
            "halvesAwayFromZero", {{31, 31}, {16, 16}, {0, 0}, 0, {}, ImagePosition::noImage}, {8, 8}, {16, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

// The inset is taken off both sides: 28 - 2 * 8 leaves 12, the tighter of the two dimensions. A 40
// by 20 icon keeps its proportions and becomes 20 by 10. A frame of 10 would leave -6, so the
// result is held at 1.
TEST(FlatButtonIconSize, FitsIntoTheFrameLessTheInsetAndNeverBelowOne) {
    EXPECT_EQ(flatButtonIconSize({16, 16}, false, 8, {31, 28}), (Size{16, 16}));
    EXPECT_EQ(flatButtonIconSize({16, 16}, true, 8, {31, 28}), (Size{12, 12}));
    EXPECT_EQ(flatButtonIconSize({40, 20}, true, 2, {24, 24}), (Size{20, 10}));
    EXPECT_EQ(flatButtonIconSize({16, 16}, true, 8, {10, 10}), (Size{1, 1}));
}

TEST(FlatButtonIconMask, ImageOffsetShrinksAndCentres) {
    EXPECT_EQ(flatButtonIconMask({0, 0, 12, 12}, {16, 16}, std::nullopt), (Rect{0, 0, 12, 12}));
    // The offset comes off the image size, 16 - 4 = 12 and 16 - 2 = 14, and half of it becomes the
    // origin. Without an offset the given rectangle is returned as it is.
    EXPECT_EQ(flatButtonIconMask({0, 0, 12, 12}, {16, 16}, Size{4, 2}), (Rect{2, 1, 12, 14}));
}

TEST(FlatButtonAppearance, DefaultsShowOnlyAGrayTitle) {
    const auto a = flatButtonAppearance({}, false, false, false);
    EXPECT_EQ(a.background, Rgba::clear());
    EXPECT_EQ(a.border, Rgba::clear());
    EXPECT_EQ(a.text, FlatButtonColors::gray());
    EXPECT_FALSE(a.icon);
    EXPECT_FALSE(a.glow);
}

struct GlowCase {
    double radius;
    float opacity;
    bool activeColor;
    bool on;
    bool glows;
};

class FlatButtonGlowTest : public testing::TestWithParam<GlowCase> {};

TEST_P(FlatButtonGlowTest, GlowsOnlyWhenOnWithRadiusOpacityAndColour) {
    const auto& c = GetParam();
    FlatButtonColors colors;
    colors.glowRadius = c.radius;
    colors.glowOpacity = c.opacity;
    if (c.activeColor) colors.iconActiveColor = Rgba{1, 0, 0, 1};
    const auto a = flatButtonAppearance(colors, c.on, true, false);
    // A missing glow and a fully transparent one count as the same, since neither can be seen.
    const bool glows = a.glow && a.glow->alpha > 0;
    EXPECT_EQ(glows, c.glows);
}

// The first case meets all the conditions; each of the others breaks exactly one of them.
INSTANTIATE_TEST_SUITE_P(Cases, FlatButtonGlowTest,
                         testing::Values(GlowCase{4, 0.5f, true, true, true}, GlowCase{4, 0.5f, true, false, false},
                                         GlowCase{0, 0.5f, true, true, false}, GlowCase{4, 0, true, true, false},
                                         GlowCase{4, 0.5f, false, true, false}));

// A configured colour is not enough: the icon colour needs an image, and the alternate colour also
// needs the alternate image. The last two arguments say which images exist.
TEST(FlatButtonAppearance, IconColoursOnlyWithAnImageAndAltOnlyWithBoth) {
    FlatButtonColors colors;
    colors.iconColor = Rgba{0, 0, 1, 1};
    colors.iconAltActiveColor = Rgba{0, 1, 0, 1};
    EXPECT_FALSE(flatButtonAppearance(colors, false, false, true).icon);
    EXPECT_EQ(flatButtonAppearance(colors, false, true, false).icon, std::optional<Rgba>(Rgba{0, 0, 1, 1}));
    EXPECT_FALSE(flatButtonAppearance(colors, true, true, false).altIcon);
    EXPECT_EQ(flatButtonAppearance(colors, true, true, true).altIcon, std::optional<Rgba>(Rgba{0, 1, 0, 1}));
}

// Scripted presses: d = press at t, e = exit, n = enter, u = release at t.
struct PressCase {
    const char* name;
    bool momentary;
    std::uint32_t flags;
    bool enabled;
    const char* script;
    bool endsOn;
    int clicks;
    int rightClicks;
};

class FlatButtonPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(FlatButtonPressTest, FollowsTheScript) {
    const auto& c = GetParam();
    FlatButtonPress press;
    press.momentary = c.momentary;
    int clicks = 0, rights = 0;
    double t = 100;
    for (const char* s = c.script; *s; ++s) {
        switch (*s) {
        case 'd':
            // A right click is reported by the press itself, whereas an ordinary click is known
            // only at release.
            if (press.press(c.flags, c.enabled, t) == FlatButtonPress::PressResult::rightClick) ++rights;
            break;
        // Two waits on either side of the half second limit: w stays just below it, W reaches it.
        case 'w':
            t += 0.49;
            break;
        case 'W':
            t += 0.5;
            break;
        case 'e':
            press.exit();
            break;
        case 'n':
            press.enter();
            break;
        case 'u':
            if (press.release(t).click) ++clicks;
            break;
        }
    }
    EXPECT_EQ(press.on, c.endsOn);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(rights, c.rightClicks);
    // No script may leave the button held, whether it ended in a click, a right click or outside.
    EXPECT_FALSE(press.mouseDown);
}

// Each is a separate bit, so they can be combined in one flags value.
constexpr std::uint32_t kControl = 0x40000, kShift = 0x20000, kCaps = 0x10000;

// Holding for 0.5 seconds loses the click, yet a toggle still changes state: dWu ends on with no
// clicks. Leaving before release puts a toggle back to off. Control makes a right click only on
// its own; together with kShift or kCaps the press is an ordinary one.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FlatButtonPressTest,
    testing::Values(PressCase{"quickClick", true, 0, true, "dwu", false, 1, 0},
                    PressCase{"heldHalfSecond", true, 0, true, "dWu", false, 0, 0},
                    PressCase{"toggleQuick", false, 0, true, "dwu", true, 1, 0},
                    PressCase{"toggleHeld", false, 0, true, "dWu", true, 0, 0},
                    PressCase{"leaveAndReleaseOutside", true, 0, true, "deu", false, 0, 0},
                    PressCase{"toggleLeaveRestores", false, 0, true, "deu", false, 0, 0},
                    PressCase{"controlOnly", false, kControl, true, "dwu", false, 0, 1},
                    PressCase{"controlShiftIsLeft", false, kControl | kShift, true, "dwu", true, 1, 0},
                    PressCase{"controlCapsIsLeft", false, kControl | kCaps, true, "dwu", true, 1, 0},
                    PressCase{"disabled", false, 0, false, "dwu", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
