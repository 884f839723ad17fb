// The one-shot timer on a real GLib main loop.
#include "controls/RunLoopTimer.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>

using namespace tav;

TEST(RunLoopTimer, FiresOnceAndCancelAfterwardsIsHarmless) {
    int fired = 0;
    TimerHandle timer = scheduleRunLoopTimer(0.02, [&] { ++fired; });
    EXPECT_TRUE(test::runUntil([&] { return fired > 0; }, 2));
    // Five times the delay, long enough for a repeating timer to show itself.
    test::runFor(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isPending());
    timer.cancel();
    test::runFor(0.05);
    EXPECT_EQ(fired, 1);
}

TEST(RunLoopTimer, DroppedHandleStillFiresAndCancelledNeverDoes) {
    int dropped = 0, cancelled = 0;
    // The returned handle is destroyed at once, and that must not cancel the timer.
    scheduleRunLoopTimer(0.01, [&] { ++dropped; });
    TimerHandle timer = scheduleRunLoopTimer(0.01, [&] { ++cancelled; });
    // Cancelled before the loop runs, so it can't have fired yet.
    timer.cancel();
    test::runFor(0.1);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(cancelled, 0);
}
