// One-shot timers and posts on the real GLib main loop (no display needed).
#include "platform/Scheduler.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>

using tav::MainLoopScheduler;

TEST(MainLoopScheduler, TimersFireOnceInDueOrder) {
    auto& scheduler = MainLoopScheduler::shared();
    std::string order;
    auto late = scheduler.schedule(0.06, [&] { order += "late "; });
    scheduler.schedule(0.02, [&] { order += "early "; });
    scheduler.post([&] { order += "posted "; });
    ASSERT_TRUE(tav::test::runUntil([&] { return !late.isPending(); }, 2));
    tav::test::runFor(0.05);
    EXPECT_EQ(order, "posted early late ");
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
    { MainLoopScheduler::shared().schedule(0.01, [&] { ++runs; }); }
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
