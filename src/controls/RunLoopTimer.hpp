#pragma once
#include "platform/Scheduler.hpp"

#include <functional>

namespace tav {

// A one-shot timer on the main loop; it also fires while a menu is open or a window is dragged. Dropping the
// handle leaves the timer running; cancel() stops it, also after it fired.
TimerHandle scheduleRunLoopTimer(double delaySeconds, std::function<void()> action,
                                 Scheduler& scheduler = MainLoopScheduler::shared());

} // namespace tav
