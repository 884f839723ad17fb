// The pad button's layout, colour sets and press-and-drag rules, as plain values.
#include "controls/buttons/PadButtonModel.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tav;

namespace {

TEST(PadButtonLayout, ImageOnlyCentresTheIconAndPutsTheTitleAtTheOrigin) {
    // The icon is centred at (60 - 16) / 2 = 22 and (40 - 16) / 2 = 12. The last argument is the
    // icon's former origin, which has no effect in this position.
    const auto l = layoutPadButton({{60, 40}, {16, 16}, {30, 14}, 5, {3, 3}, ImagePosition::imageOnly}, {7, 7});
    EXPECT_EQ(l.icon, (Rect{22, 12, 16, 16}));
    EXPECT_EQ(l.title, (Rect{0, 0, 30, 14}));
}

TEST(PadButtonLayout, ImageLeftIgnoresPaddingAndTitleOffset) {
    const auto l = layoutPadButton({{100, 30}, {16, 16}, {40, 15}, 5, {3, 3}, ImagePosition::imageLeft}, {});
    // Vertically (30 - 16) / 2 = 7 for the icon. The title's (30 - 15) / 2 = 7.5 becomes 8.
    EXPECT_EQ(l.icon, (Rect{15, 7, 16, 16}));
    EXPECT_EQ(l.title, (Rect{54, 8, 40, 15}));
}

TEST(PadButtonLayout, OtherPositionsKeepTheIconWhereItWas) {
    const auto l = layoutPadButton({{60, 40}, {16, 16}, {30, 14}, 0, {}, ImagePosition::imageOverlaps}, {7, 9});
    // The former origin passed in comes back unchanged, while the title is centred on the button:
    // (60 - 30) / 2 = 15 and (40 - 14) / 2 = 13.
    EXPECT_EQ(l.icon, (Rect{7, 9, 16, 16}));
    EXPECT_EQ(l.title, (Rect{15, 13, 30, 14}));
}

TEST(PadButtonAppearance, WithAnAlternateImageExactlyOneIconIsColouredPerState) {
    PadButtonColors colors;
    colors.iconColor = {1, 0, 0, 1};
    colors.activeIconColor = {0, 0, 1, 1};
    const auto off = padButtonAppearance(colors, false, true);
    const auto on = padButtonAppearance(colors, true, true);
    EXPECT_EQ(off.icon, colors.iconColor);
    // The unused icon is made clear rather than left without a colour, so the two images never
    // show together.
    EXPECT_EQ(off.altIcon, Rgba::clear());
    EXPECT_EQ(on.icon, Rgba::clear());
    EXPECT_EQ(on.altIcon, colors.activeIconColor);
    const auto plainOn = padButtonAppearance(colors, true, false);
    EXPECT_EQ(plainOn.icon, colors.activeIconColor);
    // Without an alternate image there is no colour for it at all, which differs from a clear one,
    // and the single icon takes the active colour itself.
    EXPECT_FALSE(plainOn.altIcon);
}

TEST(PadButtonAppearance, TheGlowNeedsRadiusAndOpacity) {
    PadButtonColors colors;
    EXPECT_FALSE(padButtonAppearance(colors, true, false).glow);
    colors.glowRadius = 4;
    EXPECT_FALSE(padButtonAppearance(colors, true, false).glow);
    colors.glowOpacity = 0.5;
    EXPECT_EQ(padButtonAppearance(colors, true, false).glow, colors.activeIconColor);
    // In the off state the glow is present but clear, unlike the absent glow above when radius or
    // opacity is missing.
    EXPECT_EQ(padButtonAppearance(colors, false, false).glow, Rgba::clear());
}

struct PressCase {
    const char* name;
    bool draggable;
    bool momentary;
    // p press, m motion by (+10, +5), x leave, e enter, r release, g press taken away
    const char* events;
    // Reports are appended as they happen, so the string checks their order as well as their
    // number.
    const char* reports; // in order: L left click, S drag start, E drag end, C platform click
    bool on;
    Point windowOrigin;
};

class PadButtonPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(PadButtonPressTest, ReportsAndStateFollowThePress) {
    const auto& c = GetParam();
    PadButtonPress press;
    press.draggable = c.draggable;
    press.momentary = c.momentary;
    std::string reports;
    Point pointer{100, 100};
    Point window{40, 50};
    for (const char* e = c.events; *e; ++e) {
        switch (*e) {
        case 'p': {
            const auto p = press.press(true, pointer, window);
            // Checked before the click, so the end of the old drag is reported ahead of anything
            // from the new press.
            if (p.staleDragEnded) reports += 'E';
            if (p.leftClick) reports += 'L';
            break;
        }
        case 'm': {
            // The pointer keeps its new place, so repeated motions add up.
            pointer = {pointer.x + 10, pointer.y + 5};
            const auto m = press.motion(pointer);
            if (m.dragStarted) reports += 'S';
            // An origin is returned only when the window should move. The test applies it as a
            // view would.
            if (m.windowOrigin) window = *m.windowOrigin;
            break;
        }
        case 'x':
            press.exit();
            break;
        case 'e':
            press.enter();
            break;
        case 'r':
        // Both ways of ending a press return the same kind of result, so they share the reporting.
        case 'g': {
            const auto r = *e == 'r' ? press.release() : press.grabBroken();
            if (r.dragEnded) reports += 'E';
            if (r.leftClick) reports += 'L';
            if (r.clicked) reports += 'C';
            break;
        }
        }
    }
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(press.on, c.on);
    EXPECT_EQ(window, c.windowOrigin);
    // Holds for every case because each sequence ends in a release or a taken grab.
    EXPECT_FALSE(press.mouseDown);
}

// A drag replaces the left click: "pmr" reports S, E and C but no L, and the window moves by one
// motion to (50, 55). Three motions give (70, 65) with a single S. In
// "aPressWhileADragIsMarkedEndsIt" the second press comes with no release before it, so E precedes
// the new L, and the state ends on even though the button is momentary.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadButtonPressTest,
    testing::Values(PressCase{"clickInPlace", true, true, "pr", "LC", false, {40, 50}},
                    // One motion is enough: the window follows the pointer from the press on.
                    PressCase{"oneMotionDrags", true, true, "pmr", "SEC", false, {50, 55}},
                    PressCase{"dragStartsOnce", true, true, "pmmmr", "SEC", false, {70, 65}},
                    PressCase{"notDraggableClicksAtThePress", false, true, "pmr", "L", false, {40, 50}},
                    PressCase{"toggleKeepsItsNewState", true, false, "pr", "LC", true, {40, 50}},
                    PressCase{"leaveAndComeBackRestoresThenCancels", true, false, "pxer", "LC", false, {40, 50}},
                    PressCase{"grabTakenDuringADragEndsIt", true, true, "pmg", "SE", false, {50, 55}},
                    PressCase{"aPressWhileADragIsMarkedEndsIt", true, true, "pmpr", "SELC", true, {50, 55}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
