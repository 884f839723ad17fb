// One-shot timers and posts on the real GLib main loop (no display needed).
#include "platform/Scheduler.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>

using tav::MainLoopScheduler;

TEST(MainLoopScheduler, TimersFireOnceAndNeverEarly) {
    auto& scheduler = MainLoopScheduler::shared();
    const double start = scheduler.now();
    int lateRuns = 0, earlyRuns = 0, posts = 0;
    double lateAt = 0, earlyAt = 0;
    auto late = scheduler.schedule(0.06, [&] {
        ++lateRuns;
        lateAt = scheduler.now();
    });
    scheduler.schedule(0.02, [&] {
        ++earlyRuns;
        earlyAt = scheduler.now();
    });
    scheduler.post([&] { ++posts; });
    ASSERT_TRUE(tav::test::runUntil([&] { return !late.isPending(); }, 2));
    tav::test::runFor(0.05);
    EXPECT_EQ(lateRuns, 1);
    EXPECT_EQ(earlyRuns, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_GE(lateAt - start, 0.059);
    EXPECT_GE(earlyAt - start, 0.019);
}

TEST(MainLoopScheduler, CancelledTimerNeverRunsAndCancelAfterFiringIsHarmless) {
    auto& scheduler = MainLoopScheduler::shared();
    int runs = 0;
    auto cancelled = scheduler.schedule(0.01, [&] { ++runs; });
    auto fired = scheduler.schedule(0.01, [&] { runs += 10; });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    ASSERT_TRUE(tav::test::runUntil([&] { return !fired.isPending(); }, 2));
    fired.cancel();
    fired.cancel();
    EXPECT_EQ(runs, 10);
}

TEST(MainLoopScheduler, DroppingTheHandleDoesNotCancel) {
    int runs = 0;
    {
        MainLoopScheduler::shared().schedule(0.01, [&] { ++runs; });
    }
    EXPECT_TRUE(tav::test::runUntil([&] { return runs == 1; }, 2));
}

TEST(MainLoopScheduler, ATimerMayCancelItselfAndScheduleAnother) {
    auto& scheduler = MainLoopScheduler::shared();
    int runs = 0;
    tav::TimerHandle self;
    self = scheduler.schedule(0.0, [&] {
        self.cancel();
        scheduler.post([&] { ++runs; });
    });
    EXPECT_TRUE(tav::test::runUntil([&] { return runs == 1; }, 2));
}
