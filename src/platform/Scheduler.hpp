#pragma once
// One-shot timers and main-loop posts. Everything runs on the main thread's GLib loop; GTK menus and
// window drags do not block it, so these fire during them too.
#include <functional>
#include <memory>

namespace tav {

// A cancellable pending call. Dropping the handle does not cancel: callers that need a timer gone say so.
class TimerHandle {
  public:
    struct State {
        bool pending = true;
        std::function<void()> cancelHook;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void cancel();
    bool isPending() const { return state_ && state_->pending; }

  private:
    std::shared_ptr<State> state_;
};

class Scheduler {
  public:
    virtual ~Scheduler() = default;
    // Monotonic seconds.
    virtual double now() const = 0;
    virtual TimerHandle schedule(double seconds, std::function<void()> action) = 0;
    // Runs on the next turn of the loop.
    virtual TimerHandle post(std::function<void()> action) = 0;
    // Runs once the loop has nothing more urgent: input, redraws and posted calls go first.
    virtual TimerHandle whenIdle(std::function<void()> action) = 0;
};

class MainLoopScheduler final : public Scheduler {
  public:
    static MainLoopScheduler& shared();
    double now() const override;
    TimerHandle schedule(double seconds, std::function<void()> action) override;
    TimerHandle post(std::function<void()> action) override;
    TimerHandle whenIdle(std::function<void()> action) override;
};

} // namespace tav
