// The info button's geometry, popover decisions and colours, as plain values.
#include "controls/buttons/InfoButtonModel.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tav;

namespace {

TEST(InfoButtonGeometry, SquaresToTheWidthWithAGlyphOfSixTenths) {
    // The width of 30 also replaces the height of 20. The glyph is 0.6 * 30 = 18, and the circle
    // is inset by 2 on every side, leaving 26.
    const auto g = InfoButtonModel::geometry({30, 20});
    EXPECT_EQ(g.frame, (Size{30, 30}));
    EXPECT_EQ(g.fontSize, 18);
    EXPECT_EQ(g.circle, (Rect{2, 2, 26, 26}));
    // The content gains 40 in each direction.
    EXPECT_EQ(InfoButtonModel::popoverContentSize({200, 17}), (Size{240, 57}));
}

using Action = InfoButtonModel::PopoverAction;

struct CrossingCase {
    const char* name;
    bool showOnHover;
    const char* events;  // i enter, o leave, u leave as a grab ends, c press
    const char* actions; // per event: - none, s show, x close
    // The model's mouseInside after the last event.
    bool inside;
};

class InfoButtonEventsTest : public testing::TestWithParam<CrossingCase> {};

TEST_P(InfoButtonEventsTest, PopoverFollowsPressesAndHover) {
    const auto& c = GetParam();
    InfoButtonModel model;
    model.showOnHover = c.showOnHover;
    // The model doesn't remember whether the popover is open, so the test keeps that state as a
    // view would and passes it to press().
    bool shown = false;
    std::string actions;
    for (const char* e = c.events; *e; ++e) {
        Action a = Action::none;
        if (*e == 'i') a = model.crossing(true);
        if (*e == 'o') a = model.crossing(false);
        if (*e == 'u') a = model.crossing(false, true);
        if (*e == 'c') a = InfoButtonModel::press(shown);
        // One letter is added per event, even for no action, so events and actions line up by
        // position.
        actions += a == Action::show ? 's' : a == Action::close ? 'x' : '-';
        // Action::none must leave the popover as it is, so only show and close change the flag.
        if (a != Action::none) shown = a == Action::show;
    }
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(model.mouseInside, c.inside);
}

// In "clicksToggle" the enter does nothing without showOnHover, the first press finds the popover
// closed and shows it, the second finds it open and closes it, and the leave is ignored. In
// "clickWhileHoveringCloses" the enter has already opened it, so a single press closes it while
// the pointer stays inside.
INSTANTIATE_TEST_SUITE_P(Cases, InfoButtonEventsTest,
                         testing::Values(CrossingCase{"clicksToggle", false, "icco", "-sx-", false},
                                         CrossingCase{"hoverShowsAndLeaveCloses", true, "io", "sx", false},
                                         CrossingCase{"clickWhileHoveringCloses", true, "ic", "sx", true},
                                         // The popover took the pointer away: the state moves, the popover stays.
                                         CrossingCase{"grabEndingIsNoHover", true, "iu", "s-", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
    const char* name;
    bool fill;
    bool inside;
    bool popoverShown;
    double circleAlpha;
    // Compared only for outlined buttons. A filled one must have a white glyph whatever this says.
    double glyphAlpha;
};

class InfoButtonColoursTest : public testing::TestWithParam<ColourCase> {};

TEST_P(InfoButtonColoursTest, ActiveWhileHoveredOrShown) {
    const auto& c = GetParam();
    InfoButtonModel model;
    model.fillMode = c.fill;
    // Set directly, without crossing(), so the colours are tested apart from the hover rules.
    model.mouseInside = c.inside;
    model.primaryColor = {0.2, 0.4, 0.6, 1};
    const auto colors = model.colors(c.popoverShown);
    EXPECT_EQ(colors.filled, c.fill);
    // The circle takes the primary colour's channels, with the alpha chosen by state: 1 while
    // active, 0.35 while idle.
    EXPECT_EQ(colors.circle, (Rgba{0.2, 0.4, 0.6, c.circleAlpha}));
    if (c.fill)
        EXPECT_EQ(colors.glyph, Rgba::white());
    else
        EXPECT_EQ(colors.glyph, (Rgba{0.2, 0.4, 0.6, c.glyphAlpha}));
}

// Either hovering or an open popover makes the circle active, so "filledShown" reaches 1 with the
// pointer outside.
INSTANTIATE_TEST_SUITE_P(Cases, InfoButtonColoursTest,
                         testing::Values(ColourCase{"filledIdle", true, false, false, 0.35, 1},
                                         ColourCase{"filledShown", true, false, true, 1, 1},
                                         ColourCase{"outlinedHovered", false, true, false, 1, 1},
                                         // The outlined glyph follows the pointer only.
                                         ColourCase{"outlinedShownAfterLeaving", false, false, true, 1, 0.35}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
