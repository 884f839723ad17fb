// The tracker view's state machine, driven by scripted pointer events on a hand-driven clock.
#include "app/trackers/MouseScreenTrackerView.hpp"
#include "support/FakeScheduler.hpp"
#include "support/TrackerFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Scripted pointer events drive MouseScreenTrackerView on a fake clock, and the callbacks that
// fire are compared with what each case expects. One table runs sequences of enter, exit, freeze
// and move and checks the calls and the final state; a second checks which single moves count as a
// swipe for a given pad side and corner setting. Two separate tests cover the frame's border and
// the delay before a file drag fires. Each test builds its own scheduler, host and view, so no
// state passes from one case to the next.
struct Step {
    double after; // seconds since the previous step
    char event;   // E enter, X exit, F freeze, M move
};

struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
    // Each callback appends its word and a space, so order and repeats matter and a non-empty
    // string ends in a space.
    std::string expectedCalls;
    MouseScreenTrackerState expectedState;
    // GoogleTest finds this by argument lookup and prints the case's name on a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

class TrackerViewScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(TrackerViewScript, Runs) {
    FakeScheduler scheduler;
    FakeTrackerHost host;
    host.corner = true;
    MouseScreenTrackerView view(scheduler, host);
    std::string calls;
    view.onMouseEnter = [&](auto&) { calls += "enter "; };
    view.onMouseLeft = [&](auto&) { calls += "left "; };
    view.onMouseSwipe = [&](auto&) { calls += "swipe "; };
    for (const Step& s : GetParam().steps) {
        // Time moves before the event is sent, so `after` is the gap in front of a step and
        // whatever falls due in that gap has run by then.
        scheduler.advance(s.after);
        switch (s.event) {
        case 'E':
            // Entry and move use the same point, so an 'M' after an 'E' has a delta of zero: the
            // pointer is pinned and still pushing.
            view.mouseEntered({1279, 400});
            break;
        case 'X':
            view.mouseExited();
            break;
        case 'F':
            view.freeze();
            break;
        case 'M':
            view.mouseMoved({1279, 400});
            break;
        }
    }
    EXPECT_EQ(calls, GetParam().expectedCalls);
    EXPECT_EQ(view.trackerState(), GetParam().expectedState);
}

using S = MouseScreenTrackerState;
// The pair 0.199 and 0.201 brackets a freeze of 0.2 seconds after an exit: the first entry is
// ignored, the second arms. An exit while already outside reports no "left" but starts the same
// freeze, so an entry 0.1 seconds later is ignored. In ExitAfterATriggerDisarms the freeze
// completes the task, the exit a second later reports "left", and the entry 0.3 seconds after that
// is past the freeze and arms again.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TrackerViewScript,
    testing::Values(
        ScriptCase{"EnterArms", {{0, 'E'}}, "enter ", S::Loaded},
        ScriptCase{"SecondEnterIsIgnored", {{0, 'E'}, {1, 'E'}}, "enter ", S::Loaded},
        ScriptCase{"ExitDisarms", {{0, 'E'}, {1, 'X'}}, "enter left ", S::Unloaded},
        ScriptCase{"ReenterWithinTheFreezeAfterAnExitIsIgnored",
                   {{0, 'E'}, {1, 'X'}, {0.199, 'E'}},
                   "enter left ",
                   S::Unloaded},
        ScriptCase{"ReenterAfterTheFreezeArms", {{0, 'E'}, {1, 'X'}, {0.201, 'E'}}, "enter left enter ", S::Loaded},
        ScriptCase{"ExitWhileOutsideStillStartsAFreeze", {{0, 'X'}, {0.1, 'E'}}, "", S::Unloaded},
        ScriptCase{"TriggeredViewIgnoresEntries", {{0, 'E'}, {1, 'F'}, {1, 'E'}}, "enter ", S::TaskCompleted},
        ScriptCase{"TriggeredViewIgnoresMoves", {{0, 'E'}, {1, 'F'}, {1, 'M'}}, "enter ", S::TaskCompleted},
        ScriptCase{
            "ExitAfterATriggerDisarms", {{0, 'E'}, {1, 'F'}, {1, 'X'}, {0.3, 'E'}}, "enter left enter ", S::Loaded},
        ScriptCase{"FreezeWithinAFreezeIsIgnored", {{0, 'X'}, {0.1, 'F'}}, "", S::Unloaded},
        ScriptCase{"PinnedMoveAfterAnEntrySwipes", {{0, 'X'}, {0.3, 'E'}, {0, 'M'}}, "enter swipe ", S::Loaded},
        ScriptCase{"MoveOutsideTrackerStateDoesNothing", {{0, 'M'}}, "", S::Unloaded}),
    [](const auto& info) { return std::string(info.param.name); });

struct PushCase {
    const char* name;
    int mainPosition;
    bool corner;
    // Offset of the one move from the entry point, not a position on the screen.
    double dx, dy;
    bool counts;
    friend void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
};

class TrackerViewPush : public testing::TestWithParam<PushCase> {};

TEST_P(TrackerViewPush, CountsOnlyTowardsThePadSide) {
    const PushCase& c = GetParam();
    FakeScheduler scheduler;
    FakeTrackerHost host;
    host.position = c.mainPosition;
    host.corner = c.corner;
    MouseScreenTrackerView view(scheduler, host);
    int swipes = 0;
    view.onMouseSwipe = [&](auto&) { ++swipes; };
    view.mouseEntered({500, 400});
    // With a single move after the entry, the delta is exactly the case's offset: dx 3 and dy 1 go
    // from (500, 400) to (503, 401).
    view.mouseMoved({500 + c.dx, 400 + c.dy});
    EXPECT_EQ(swipes, c.counts ? 1 : 0);
    // The delta is kept even for a move that does not count: RightPadEdgeTowardsLeft has no swipe
    // but still stores -3. The assertion stops the test before an empty delta is dereferenced.
    ASSERT_TRUE(view.mouseDelta());
    EXPECT_EQ(view.mouseDelta()->x, c.dx);
}

constexpr int L = padposition::left | padposition::bottom;
constexpr int R = padposition::right | padposition::bottom;
// On an edge the push towards the pad's side must be at least as large as the vertical part: (2,
// 3) fails and (3, -3) passes. In a corner the vertical part does not matter, so (1, 5) passes. A
// zero delta counts in both, while a move away from the pad's side counts in neither.
INSTANTIATE_TEST_SUITE_P(Pushes, TrackerViewPush,
                         testing::Values(PushCase{"PinnedEdge", R, false, 0, 0, true},
                                         PushCase{"PinnedCorner", L, true, 0, 0, true},
                                         PushCase{"RightPadEdgeTowardsRight", R, false, 3, 1, true},
                                         PushCase{"RightPadEdgeTowardsLeft", R, false, -3, 0, false},
                                         PushCase{"LeftPadEdgeTowardsLeft", L, false, -3, 1, true},
                                         PushCase{"LeftPadEdgeTowardsRight", L, false, 3, 0, false},
                                         PushCase{"EdgeAlongTheEdgeDoesNotCount", R, false, 0, 4, false},
                                         PushCase{"EdgeMostlyVerticalDoesNotCount", R, false, 2, 3, false},
                                         PushCase{"EdgeDiagonalCounts", R, false, 3, -3, true},
                                         PushCase{"CornerMostlyVerticalCounts", R, true, 1, 5, true},
                                         PushCase{"CornerAwayFromThePadSide", R, true, -1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackerView, MoveOutsideTheFrameIsIgnoredButTheBorderIsInside) {
    FakeScheduler scheduler;
    FakeTrackerHost host;
    MouseScreenTrackerView view(scheduler, host);
    // The frame is one point wide, from x 1279 to 1280. A move to 1278 is outside, and 1280 lies
    // on the right border, which counts as inside.
    view.frame = Rect{1279, 3, 1, 794};
    int swipes = 0;
    view.onMouseSwipe = [&](auto&) { ++swipes; };
    view.mouseEntered({1279, 400});
    view.mouseMoved({1278, 400});
    EXPECT_EQ(swipes, 0);
    view.mouseMoved({1280, 400});
    EXPECT_EQ(swipes, 1);
}

TEST(TrackerView, DragWithFileFiresAfterHalfASecondUnlessItLeaves) {
    FakeScheduler scheduler;
    FakeTrackerHost host;
    MouseScreenTrackerView view(scheduler, host);
    int drags = 0;
    view.onMouseDragWithFile = [&](auto&) { ++drags; };
    view.draggingEntered();
    scheduler.advance(0.3);
    // Without the restart the first wait would end at 0.5 seconds, before the check at 0.6.
    // Counted from this second entry at 0.3, it ends at 0.8, where the drag is seen.
    view.draggingEntered(); // starts over
    scheduler.advance(0.3);
    EXPECT_EQ(drags, 0);
    scheduler.advance(0.2);
    EXPECT_EQ(drags, 1);
    view.draggingEntered();
    scheduler.advance(0.4);
    // Leaving after 0.4 seconds drops the pending wait, so the full second that follows adds no
    // drag.
    view.draggingExited();
    scheduler.advance(1);
    EXPECT_EQ(drags, 1);
}

} // namespace
