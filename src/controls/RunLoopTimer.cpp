/*
 * Hands the action to the given scheduler and returns its handle.
 */
#include "controls/RunLoopTimer.hpp"

namespace tav {

TimerHandle scheduleRunLoopTimer(double delaySeconds, std::function<void()> action, Scheduler& scheduler) {
    return scheduler.schedule(delaySeconds, std::move(action));
}

} // namespace tav
