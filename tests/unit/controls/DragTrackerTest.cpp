// The window drag of a draggable region: threshold, following the pointer, declined starts, stale drags.
#include "controls/DraggableRegion.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Replays scripted pointer moves and releases on a DragTracker and counts how often a drag starts
// and ends and where the window was last sent. The press records the pointer and the window
// origin, and later moves shift that origin by the pointer's distance from the press. Past the
// threshold, motion calls the start callback, which accepts the drag by setting isDragging; until
// it does, no origin comes back.
struct Step {
    char kind; // 'm' motion, 'u' release
    Point root;
};

struct DragCase {
    const char* name;
    bool enabled;
    bool declineStart;
    std::vector<Step> steps;
    int starts;
    int ends;
    std::optional<Point> lastWindowOrigin;
};

class DragTrackerTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragTrackerTest, ReportsAndMoves) {
    const auto& c = GetParam();
    DragTracker t;
    t.enabled = c.enabled;
    int starts = 0, ends = 0;
    std::optional<Point> origin;
    // Every script starts from pointer {100, 100} and window {500, 300}. The caller tests enabled
    // itself, so a disabled tracker gets only the release.
    if (t.enabled) t.press({100, 100}, {500, 300});
    for (const auto& s : c.steps) {
        if (s.kind == 'm') {
            if (!t.enabled) continue;
            auto to = t.motion(s.root, [&] {
                ++starts;
                if (!c.declineStart) t.isDragging = true;
            });
            // Moves without a result leave the last origin standing.
            if (to) origin = to;
        } else if (t.release()) {
            ++ends;
        }
    }
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(origin, c.lastWindowOrigin);
}

// The axes are judged apart: {104, 104} is over 5 away in a straight line yet starts nothing,
// while 5 to the left does. Pointer {80, 130} is 20 left and 30 down of the press, giving {480,
// 330}. A declined start is asked again at the next move, hence two starts and no end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragTrackerTest,
    testing::Values(DragCase{"underThreshold", true, false, {{'m', {104, 104}}, {'u', {}}}, 0, 0, std::nullopt},
                    DragCase{"fiveLeftStartsAndFollows",
                             true,
                             false,
                             {{'m', {95, 100}}, {'m', {80, 130}}, {'u', {}}},
                             1,
                             1,
                             Point{480, 330}},
                    DragCase{"startsOncePerPress",
                             true,
                             false,
                             {{'m', {100, 106}}, {'m', {100, 120}}, {'m', {100, 90}}, {'u', {}}},
                             1,
                             1,
                             Point{500, 290}},
                    DragCase{"disabledNeverMoves", false, false, {{'m', {150, 150}}, {'u', {}}}, 0, 0, std::nullopt},
                    DragCase{"declinedStartStaysPut",
                             true,
                             true,
                             {{'m', {110, 100}}, {'m', {120, 100}}, {'u', {}}},
                             2,
                             0,
                             std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// press returns true when it had to end a drag left over from before, so the caller can report
// that end.
TEST(DragTracker, AStaleDragEndsAtTheNextPress) {
    DragTracker t;
    t.isDragging = true;
    EXPECT_TRUE(t.press({0, 0}, {0, 0}));
    EXPECT_FALSE(t.isDragging);
    EXPECT_FALSE(t.press({0, 0}, {0, 0}));
}

TEST(DragTracker, ABrokenGrabEndsTheDrag) {
    DragTracker t;
    t.press({0, 0}, {0, 0});
    t.motion({9, 0}, [&] { t.isDragging = true; });
    EXPECT_TRUE(t.grabBroken());
    // The press is forgotten along with the drag, so even a move well past the threshold does
    // nothing.
    EXPECT_FALSE(t.motion({20, 0}, [] {}));
}

} // namespace
