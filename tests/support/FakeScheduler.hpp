#pragma once
// A scheduler with a hand-driven clock, for decision logic that waits.
#include "platform/Scheduler.hpp"

#include <vector>

namespace tav::test {

class FakeScheduler final : public Scheduler {
  public:
    double now() const override { return now_; }
    TimerHandle schedule(double seconds, std::function<void()> action) override;
    TimerHandle post(std::function<void()> action) override { return schedule(0, std::move(action)); }
    // Waits for runIdle(), never for the clock.
    TimerHandle whenIdle(std::function<void()> action) override;

    // Moves the clock forward, running every timer that falls due, in order of due time.
    void advance(double seconds);
    int pendingCount() const;
    // Runs the oldest pending idle call, as one quiet turn of the loop; false when there was none.
    bool runIdle();
    int idleCount() const;

  private:
    struct Entry {
        double due;
        long sequence;
        std::shared_ptr<TimerHandle::State> state;
        std::function<void()> action;
    };
    double now_ = 1000.0;
    long sequence_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> idle_;
};

} // namespace tav::test
