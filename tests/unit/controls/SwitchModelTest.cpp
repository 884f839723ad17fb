// The switch's geometry per state and size, and its press rules, as plain values.
#include "controls/buttons/SwitchModel.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tav;

namespace {

struct GeometryCase {
    const char* name;
    Size bounds;
    bool on;
    bool pressed;
    Rect knob;
    double knobRadius;
    // Equals the full height when on, so the border alone fills the whole track with the tint.
    double borderWidth;
};

class SwitchGeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(SwitchGeometryTest, KnobAndTrackFollowTheState) {
    const auto& c = GetParam();
    SwitchModel model;
    model.on = c.on;
    model.pressed = c.pressed;
    const SwitchGeometry g = model.geometry(c.bounds);
    EXPECT_EQ(g.knob, c.knob);
    EXPECT_EQ(g.knobCornerRadius, c.knobRadius);
    EXPECT_EQ(g.trackBorderWidth, c.borderWidth);
    // Half the height, rounded up: 16 for 32 and 35 for 70.
    EXPECT_EQ(g.trackCornerRadius, std::ceil(c.bounds.height / 2));
    // The background is the same in every state. Only the border shows on or off.
    EXPECT_EQ(g.trackBackgroundColor, (Rgba{0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(g.trackBorderColor, c.on ? SwitchModel::defaultTint() : (Rgba{2 / 3.0, 2 / 3.0, 2 / 3.0, 0.5}));
}

// For 52 x 32 the knob is inset by 1, so it is 30 high with radius 15. Pressing widens it by 4,
// towards the middle: off keeps its left edge at 1, on keeps its right edge at 51, so x goes from
// 52 - 1 - 30 = 21 to 52 - 1 - 34 = 17. At 110 x 70 the inset of 2 gives 66, and pressing adds 6.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchGeometryTest,
                         testing::Values(GeometryCase{"off", {52, 32}, false, false, {1, 1, 30, 30}, 15, 1},
                                         GeometryCase{"offPressed", {52, 32}, false, true, {1, 1, 34, 30}, 15, 1},
                                         GeometryCase{"on", {52, 32}, true, false, {21, 1, 30, 30}, 15, 32},
                                         GeometryCase{"onPressed", {52, 32}, true, true, {17, 1, 34, 30}, 15, 32},
                                         // Above 62 points of height the knob sits 2 points in.
                                         GeometryCase{"tallOff", {110, 70}, false, false, {2, 2, 66, 66}, 33, 2},
                                         GeometryCase{"tallOnPressed", {110, 70}, true, true, {36, 2, 72, 66}, 33, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwitchGeometry, TheTintColoursTheTrackOnlyWhenOn) {
    SwitchModel model;
    model.tintColor = {0, 0, 1, 1};
    // The tint is already set but the switch is off, so the border must still be grey.
    EXPECT_NE(model.geometry({52, 32}).trackBorderColor, model.tintColor);
    model.on = true;
    EXPECT_EQ(model.geometry({52, 32}).trackBorderColor, model.tintColor);
}

// The pad button test has a type of the same name. Both sit in unnamed namespaces, so they don't
// clash.
struct PressCase {
    const char* name;
    const char* events; // p press, r release, c press taken away
    bool on;
    int toggles;
};

class SwitchPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(SwitchPressTest, EveryReleaseOfAPressToggles) {
    const auto& c = GetParam();
    SwitchModel model;
    int toggles = 0;
    for (const char* e = c.events; *e; ++e) {
        if (*e == 'p') model.press();
        // release() returns true only when it toggled, so the count shows what would be reported,
        // apart from the final state.
        if (*e == 'r' && model.release()) ++toggles;
        if (*e == 'c') model.cancel();
    }
    EXPECT_EQ(model.on, c.on);
    EXPECT_EQ(toggles, c.toggles);
    // Each sequence ends in a release, which must leave nothing pressed even when it toggled
    // nothing.
    EXPECT_FALSE(model.pressed);
}

// Toggling depends on a press still being held. In "pcr" the cancel has dropped it before the
// release, and in "prr" the first release has used it up, so the second changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchPressTest,
                         testing::Values(PressCase{"click", "pr", true, 1}, PressCase{"twoClicks", "prpr", false, 2},
                                         // No press, no toggle: a release that started elsewhere.
                                         PressCase{"releaseOnly", "r", false, 0},
                                         PressCase{"pressTakenAway", "pcr", false, 0},
                                         PressCase{"releaseTwice", "prr", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
