// The whole-exchange deadline on a hand-driven clock: what its cancellable sees when the time runs out, when
// the exchange ends first, and when it is cancelled at once.
#include "platform/RequestDeadline.hpp"
#include "support/FakeScheduler.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

using namespace tav;

namespace {

class RequestDeadlineTest : public testing::Test {
  protected:
    // Holds the cancellable past the deadline's life and counts its cancellations.
    void watch(const RequestDeadline& deadline) {
        cancellable = G_CANCELLABLE(g_object_ref(deadline.cancellable()));
        g_signal_connect(cancellable, "cancelled", G_CALLBACK(+[](GCancellable*, int* count) { ++*count; }),
                         &cancelled);
    }
    void TearDown() override {
        if (cancellable) g_object_unref(cancellable);
    }

    test::FakeScheduler scheduler;
    GCancellable* cancellable = nullptr;
    int cancelled = 0;
};

TEST_F(RequestDeadlineTest, CancelsOnceWhenTheWholeTimeIsUp) {
    RequestDeadline deadline(20, scheduler);
    watch(deadline);
    scheduler.advance(19.9);
    EXPECT_EQ(cancelled, 0);
    scheduler.advance(0.2);
    EXPECT_EQ(cancelled, 1);
    scheduler.advance(100);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(RequestDeadlineTest, AnExchangeThatEndsInTimeLeavesNoTimerAndIsNotCancelled) {
    {
        RequestDeadline deadline(20, scheduler);
        watch(deadline);
        scheduler.advance(5);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0);
    scheduler.advance(100);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(g_cancellable_is_cancelled(cancellable));
}

TEST_F(RequestDeadlineTest, CancelEndsTheExchangeAtOnceAndTheDeadlineNeverFires) {
    RequestDeadline deadline(20, scheduler);
    watch(deadline);
    deadline.cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    scheduler.advance(100);
    EXPECT_EQ(cancelled, 1);
}

} // namespace
