#pragma once
// One deadline for a whole HTTP exchange, with the cancellable the exchange runs under. libsoup's own timeout
// is per I/O step, so a server that trickles its answer never meets it; this cancels the exchange once its
// whole time is up. Destroying it stops the timer and cancels nothing.
#include "platform/GOwned.hpp"
#include "platform/Scheduler.hpp"

typedef struct _GCancellable GCancellable;

namespace tav {

class RequestDeadline {
  public:
    explicit RequestDeadline(double seconds, Scheduler& scheduler = MainLoopScheduler::shared());
    ~RequestDeadline();
    RequestDeadline(const RequestDeadline&) = delete;
    RequestDeadline& operator=(const RequestDeadline&) = delete;

    GCancellable* cancellable() const { return cancellable_.get(); }
    // Cancels the exchange now, as the deadline would.
    void cancel();

  private:
    GRef<GCancellable> cancellable_;
    TimerHandle timer_;
};

} // namespace tav
