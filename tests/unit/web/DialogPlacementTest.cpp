// Where a page's dialog stands: over the middle of its pad, inside the work area of the pad's monitor. Pads at the
// right edge of 1280 and 1600 pixel screens, as they first open, with dialogs as wide as a paragraph alert. And
// when it is asked to move there: again when the window manager placed it elsewhere late, but not for ever.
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

// The window manager frames the dialog late and puts it back where it stood before: it is asked again, and the
// frame, which makes it larger, makes another place, asked anew. Placed once it stood framed where it should.
TEST(DialogMoves, AsksAgainUntilTheFramedDialogStandsWhereItShould) {
    DialogMoves moves;
    const Point bare{674, 318}, framed{672, 308};
    EXPECT_TRUE(moves.ask(bare, {0, 0}, false)) << "shown at the toolkit's place";
    EXPECT_FALSE(moves.ask(bare, bare, false)) << "there";
    EXPECT_FALSE(moves.placed()) << "not framed yet";
    EXPECT_TRUE(moves.ask(framed, bare, true)) << "its frame makes it larger: another place";
    EXPECT_TRUE(moves.ask(framed, bare, true)) << "the window manager kept it at its own place";
    EXPECT_FALSE(moves.ask(framed, framed, true));
    EXPECT_TRUE(moves.placed());
}

// A window manager that keeps the dialog elsewhere is asked a few times for one place, then left alone.
TEST(DialogMoves, StopsAskingForOnePlaceARefusingWindowManagerKeepsItFrom) {
    DialogMoves moves;
    const Point wanted{654, 300}, kept{1002, 399};
    for (int i = 0; i < DialogMoves::kMostForOnePlace; ++i)
        EXPECT_TRUE(moves.ask(wanted, kept, true)) << "ask " << i + 1;
    EXPECT_FALSE(moves.ask(wanted, kept, true)) << "not for ever";
    EXPECT_FALSE(moves.placed());
    EXPECT_TRUE(moves.ask({660, 300}, kept, true)) << "the pad moved: another place";
}

} // namespace
