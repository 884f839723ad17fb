// The sidebar's counting, scaling, layout, icon sizes, badges, fitted images, press rules and reorder by id.
#include "ui/sidebar/SidebarGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace tav;
using namespace tav::sidebar;

namespace {

// Checks the sidebar's arithmetic without opening a window: plain values go in, and the returned
// numbers, rectangles and decisions are compared. A scale is found from a number of icons and a
// height; the layout takes that scale, and badge sizes follow from the icon size. Reloading is
// checked as list matching by workspace ID. The press rules are the part with state: one IconPress
// lives through a whole script of steps, so the order of the steps decides the outcome. Most rules
// are tables of cases run through one parameterised test.
WorkspaceGroup group(std::optional<std::string> ws, std::optional<std::string> domain = std::nullopt) {
    // The aggregate takes the domain before the workspace ID, the reverse of this helper's
    // parameters, so that tests can name just the ID.
    return {std::move(domain), std::move(ws), {}};
}

TEST(SidebarCount, IndexPageGroupsAreNotCounted) {
    // Five groups give 3. The two index pages drop out, one marked by its domain and one by its
    // workspace ID, while the group without an ID still counts. The reload plan further down
    // leaves such a group out, so the two totals are not interchangeable.
    EXPECT_EQ(countIcons({group("a"), group("b", "gmail"), group("i", "_____indexPage"), group("_____indexPage"),
                          group(std::nullopt)}),
              3);
    EXPECT_EQ(countIcons({}), 0);
}

struct ScaleCase {
    int n;
    double height;
    double ratio;
};

class SidebarScaleTest : public testing::TestWithParam<ScaleCase> {};

// The expected ratio is the height divided by the needed height, capped at 1. The cases fit a
// needed height of 116 + 33 * n: 20 icons need 776, so 600 gives 0.7732, and 3 icons need 215, so
// 107.5 gives 0.5. At exactly the needed height the ratio is still 1.
TEST_P(SidebarScaleTest, ShrinksOnlyBelowTheNeededHeight) {
    const auto& c = GetParam();
    EXPECT_NEAR(scaleRatio(c.n, c.height), c.ratio, 1e-4);
}

// 50 icons in a height of 10 show that the ratio has no lower bound here: 10 / 1766 comes back as
// it is.
INSTANTIATE_TEST_SUITE_P(Cases, SidebarScaleTest,
                         testing::Values(ScaleCase{0, 58, 0.5}, ScaleCase{0, 116, 1.0}, ScaleCase{0, 2000, 1.0},
                                         ScaleCase{20, 600, 0.7732}, ScaleCase{3, 215, 1.0}, ScaleCase{3, 107.5, 0.5},
                                         ScaleCase{50, 10, 10.0 / 1766}));

// Both the strip and the icons are 30 wide at full scale, so 30 * 0.7732 gives 23.196 for each. If
// they scaled apart, the icons would no longer fill the strip's width.
TEST(SidebarScale, StripAndIconsFollowTheRatio) {
    const double s = scaleRatio(20, 600);
    EXPECT_NEAR(stripWidth(s), 23.196, 1e-3);
    const auto l = layout(s, 600);
    EXPECT_NEAR(l.iconSize, 23.196, 1e-3);
}

// One scale and the places expected for it. hideInset serves the settings button too, and the x of
// groups is not read, since the test expects 0 at any scale.
struct LayoutCase {
    double s;
    Rect hide, sw, settings, front;
    Point groups;
    double spacing;
    double hideInset, switchSide, switchInset, frontInset;
};

class SidebarLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Compares with a tolerance because the scaled expectations are products of a fraction; the exact
// == used for badges and fitted images would be too strict here.
void expectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.width, b.width, 1e-3);
    EXPECT_NEAR(a.height, b.height, 1e-3);
}

// The scale is handed in directly while the height stays at 600, so a wrong ratio cannot hide a
// wrong layout.
TEST_P(SidebarLayoutTest, PlacesEveryView) {
    const auto& c = GetParam();
    const auto l = layout(c.s, 600);
    expectRect(l.hideButton, c.hide);
    expectRect(l.autoHideSwitch, c.sw);
    expectRect(l.settingsButton, c.settings);
    expectRect(l.frontPageIcon, c.front);
    EXPECT_NEAR(l.iconGroups.y, c.groups.y, 1e-3);
    EXPECT_EQ(l.iconGroups.x, 0);
    EXPECT_NEAR(l.spacing, c.spacing, 1e-3);
    EXPECT_NEAR(l.hideInset, c.hideInset, 1e-3);
    EXPECT_NEAR(l.settingsInset, c.hideInset, 1e-3);
    EXPECT_NEAR(l.switchFrameSide, c.switchSide, 1e-3);
    EXPECT_NEAR(l.switchInset, c.switchInset, 1e-3);
    EXPECT_NEAR(l.frontIconInset, c.frontInset, 1e-3);
}

// The ratio of 20 icons in a height of 600, kept as a fraction so that the expected places carry
// no rounding of their own.
const double k = 600.0 / 776;

// At scale 1 the hide button, the switch and the settings button share the centre line x = 15: 6 +
// 18 / 2, 7.5 + 15 / 2 and 0 + 30 / 2. Every expected number is multiplied by the scale except the
// height itself: the front page icon stands at 600 - 40 * k, keeping its distance to the far end
// in proportion.
INSTANTIATE_TEST_SUITE_P(Scales, SidebarLayoutTest,
                         testing::Values(LayoutCase{1,
                                                    {6, 10, 18, 18},
                                                    {7.5, 34.9, 15, 15},
                                                    {0, 55.9, 30, 18},
                                                    {0, 560, 30, 30},
                                                    {0, 76},
                                                    2.85,
                                                    9.9,
                                                    14.25,
                                                    4.2,
                                                    9},
                                         LayoutCase{k,
                                                    {6 * k, 10 * k, 18 * k, 18 * k},
                                                    {7.5 * k, 34.9 * k, 15 * k, 15 * k},
                                                    {0, 55.9 * k, 30 * k, 18 * k},
                                                    {0, 600 - 40 * k, 30 * k, 30 * k},
                                                    {0, 76 * k},
                                                    2.85 * k,
                                                    9.9 * k,
                                                    14.25 * k,
                                                    4.2 * k,
                                                    9 * k}));

struct MetricsCase {
    double iconSize;
    IconMetrics metrics;
};

class SidebarMetricsTest : public testing::TestWithParam<MetricsCase> {};

// Exact comparison works because the expected sizes are whole numbers.
TEST_P(SidebarMetricsTest, DerivedSizesFollowTheIconSize) {
    const auto& c = GetParam();
    const auto m = iconMetrics(c.iconSize);
    EXPECT_EQ(m.badgeSize, c.metrics.badgeSize);
    EXPECT_EQ(m.badgeLineWeight, c.metrics.badgeLineWeight);
    EXPECT_EQ(m.highlighterWidth, c.metrics.highlighterWidth);
}

// At 30 and 12.5 the sizes could be mistaken for simple fractions, but at 23.2 the line weight is
// 2 while the highlighter is 3, so one cannot stand in for the other.
INSTANTIATE_TEST_SUITE_P(Sizes, SidebarMetricsTest,
                         testing::Values(MetricsCase{30, {6, 3, 3}}, MetricsCase{23.2, {5, 2, 3}},
                                         MetricsCase{12.5, {3, 1, 2}}));

// y counts upwards here. The badge leaves 30 - 21 - 6 = 3 to the right edge and 4.5 to the bottom.
TEST(SidebarBadge, RectSitsInTheBottomRightCorner) { EXPECT_EQ(badgeRect(30, iconMetrics(30)), (Rect{21, 4.5, 6, 6})); }

struct BadgeCase {
    std::optional<std::int64_t> badge;
    int unread;
    BadgeColor color;
};

class SidebarBadgeTest : public testing::TestWithParam<BadgeCase> {};

// Unread notes win over the count: a badge of 3 is orange alone but red with one note. Without
// notes, zero, a negative count and no badge at all give no colour, and the single value
// 9007199254740991 gives red.
TEST_P(SidebarBadgeTest, ColourFromRuntimeBadgeAndNotes) {
    EXPECT_EQ(badgeColor(GetParam().badge, GetParam().unread), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SidebarBadgeTest,
    testing::Values(BadgeCase{3, 0, BadgeColor::orange}, BadgeCase{9007199254740991, 0, BadgeColor::red},
                    // Counts beyond 32 bits stay counts.
                    BadgeCase{std::int64_t(1) << 40, 0, BadgeColor::orange}, BadgeCase{3, 1, BadgeColor::red},
                    BadgeCase{std::nullopt, 2, BadgeColor::red}, BadgeCase{0, 0, BadgeColor::none},
                    BadgeCase{std::nullopt, 0, BadgeColor::none}, BadgeCase{-4, 0, BadgeColor::none}));

// The components run red, green, blue from 0 to 1, so each stored byte is divided by 255. For no
// badge the fourth component is 0.
TEST(SidebarBadge, OrangeIsTheStoredHexAndRedIsRed) {
    const auto orange = badgeComponents(BadgeColor::orange);
    EXPECT_NEAR(orange[0], 0xfa / 255.0, 1e-9);
    EXPECT_NEAR(orange[1], 0xb6 / 255.0, 1e-9);
    EXPECT_NEAR(orange[2], 0x3b / 255.0, 1e-9);
    EXPECT_EQ(badgeComponents(BadgeColor::red)[0], 1);
    EXPECT_EQ(badgeComponents(BadgeColor::none)[3], 0);
}

// An inset of 6 on each side of 30 leaves 18. The 36 by 18 image is scaled by 18 / 36 to 18 by 9,
// keeping its proportions.
TEST(SidebarIconImage, FitsIntoTheInsetSquare) {
    EXPECT_EQ(fittedImageFrame({64, 64}, {30, 30}, 6), (Rect{6, 6, 18, 18}));
    // A wide image sits on the bottom inset line.
    EXPECT_EQ(fittedImageFrame({36, 18}, {30, 30}, 6), (Rect{6, 6, 18, 9}));
    // A single zero side is enough to give no frame, so callers must handle the empty result.
    EXPECT_EQ(fittedImageFrame({0, 18}, {30, 30}, 6), std::nullopt);
    EXPECT_EQ(fittedImageFrame({0, 0}, {30, 30}, 6), std::nullopt);
}

// True means the existing icons can stay where they are. An index page among the icons is skipped
// in the comparison, while a swapped order, a missing icon or a surplus one fails it.
TEST(SidebarReload, SameOrderOnlyRefreshes) {
    const std::vector<WorkspaceGroup> groups{group("A"), group("B")};
    EXPECT_TRUE(iconsMatchGroups({"A", "B"}, groups));
    EXPECT_TRUE(iconsMatchGroups({"A", "_____indexPage", "B"}, groups));
    EXPECT_FALSE(iconsMatchGroups({"B", "A"}, groups));
    EXPECT_FALSE(iconsMatchGroups({"A"}, groups));
    EXPECT_FALSE(iconsMatchGroups({"A", "B", "C"}, groups));
}

// The plan follows the order of the groups, and reuse is an index into the old icon list: C stood
// at 2 and A at 0. D is new and has no index. B appears nowhere in the plan, which is how its icon
// is dropped.
TEST(SidebarReload, PlanReusesIconsAndDropsVanishedOnes) {
    const auto plan = reloadPlan(
        {"A", "B", "C"}, {group("C"), group("A"), group("D"), group(std::nullopt), group("i", "_____indexPage")});
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].workspaceID, "C");
    EXPECT_EQ(plan[0].reuse, std::optional<std::size_t>(2));
    EXPECT_EQ(plan[1].reuse, std::optional<std::size_t>(0));
    EXPECT_EQ(plan[2].workspaceID, "D");
    EXPECT_EQ(plan[2].reuse, std::nullopt);
}

// The body's markup comes back unchanged, as literal text. Without a note no trailing line break
// is added.
TEST(SidebarTooltip, NewestNoteFollowsAfterAnEmptyLine) {
    EXPECT_EQ(tooltipText("Mail\nwork", std::nullopt), "Mail\nwork");
    NotificationInfo note;
    note.title = "Ada";
    note.body = "<b>hi</b>";
    EXPECT_EQ(tooltipText("Mail\nwork", note), "Mail\nwork\n\nAda\n<b>hi</b>");
}

// Scripted presses: p = press at t, l = long-press timer, m = motion without button, d = drag to (x, 0),
// u = release at (t, x).
struct PressStep {
    // Steps that need no time or place leave them at 0; a drag step's time is a filler that the
    // test does not read.
    char kind;
    std::uint32_t time = 0;
    double x = 0;
};

struct PressCase {
    const char* name;
    std::uint32_t flags;
    std::vector<PressStep> steps;
    bool rightClick;
    bool longPress;
    bool click;
};

class SidebarPressTest : public testing::TestWithParam<PressCase> {};

// Replays the steps on one IconPress and compares the three outcomes. Whatever the script, no
// press may be left pending at its end, which also covers right clicks and cancelled presses that
// never see a release.
TEST_P(SidebarPressTest, FollowsTheScript) {
    const auto& c = GetParam();
    IconPress press;
    bool right = false, longPress = false, click = false;
    for (const auto& s : c.steps) {
        switch (s.kind) {
        case 'p':
            right = press.press(c.flags, s.time, {s.x, 0}) == IconPress::Down::rightClick;
            break;
        case 'l':
            // The call stands before the || so that it is made each time; the other way round, a
            // second timer step would be skipped after a first success.
            longPress = press.longPressFired() || longPress;
            break;
        case 'm':
            press.moved();
            break;
        case 'd':
            press.dragged({s.x, 0});
            break;
        case 'u':
            click = press.release(s.time, {s.x, 0});
            break;
        }
    }
    EXPECT_EQ(right, c.rightClick);
    EXPECT_EQ(longPress, c.longPress);
    EXPECT_EQ(click, c.click);
    EXPECT_FALSE(press.pressing());
}

constexpr std::uint32_t kControl = 0x40000, kShift = 0x20000;

// A click needs less than 750 ms and less than 1.5 of movement; both limits themselves already
// fail. A long press does not use up the click: released after 600 ms it still counts, after 800
// ms it does not. In the wrapping case the unsigned difference 0x100 - 0xFFFFFF00 is 0x200, or 512
// ms, so it is a click.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SidebarPressTest,
    testing::Values(
        PressCase{"clickAt740ms", 0, {{'p', 1000}, {'u', 1740}}, false, false, true},
        PressCase{"noClickAt750ms", 0, {{'p', 1000}, {'u', 1750}}, false, false, false},
        PressCase{"moved1point4", 0, {{'p', 1000, 10}, {'u', 1100, 11.4}}, false, false, true},
        PressCase{"moved1point5", 0, {{'p', 1000, 10}, {'u', 1100, 11.5}}, false, false, false},
        PressCase{"longPressThenQuickRelease", 0, {{'p', 1000}, {'l'}, {'u', 1600}}, false, true, true},
        PressCase{"longPressThenLateRelease", 0, {{'p', 1000}, {'l'}, {'u', 1800}}, false, true, false},
        PressCase{
            "dragCancelsLongPress", 0, {{'p', 1000, 10}, {'d', 0, 30}, {'l'}, {'u', 1600, 30}}, false, false, false},
        PressCase{"stillMotionIsNoDrag", 0, {{'p', 1000, 10}, {'d', 0, 10}, {'l'}, {'u', 1600, 10}}, false, true, true},
        PressCase{"hoverMoveCancels", 0, {{'p', 1000}, {'m'}, {'l'}}, false, false, false},
        PressCase{"serverTimeWraps", 0, {{'p', 0xFFFFFF00u}, {'u', 0x100}}, false, false, true},
        PressCase{"controlOnlyIsRight", kControl, {{'p', 1000}}, true, false, false},
        PressCase{"controlShiftIsLeft", kControl | kShift, {{'p', 1000}, {'u', 1100}}, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Equal IDs mean that the clicked workspace is already in front, so showing it again would do
// nothing.
TEST(SidebarClick, FocusedWorkspaceOpensItsMenu) {
    EXPECT_EQ(clickAction("a", "a"), ClickAction::showMenu);
    EXPECT_EQ(clickAction("a", "b"), ClickAction::showWorkspace);
}

} // namespace
