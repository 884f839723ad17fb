/*
 * Runs timers and idle calls only when a test asks, against a clock that advance moves. Timers and
 * idle calls wait in separate lists, and both share one sequence counter. Cancelling shows up as a
 * cleared pending flag in the state shared with the handle, so entries are skipped first and
 * removed later.
 */
#include "support/FakeScheduler.hpp"

#include <algorithm>

namespace tav::test {

TimerHandle FakeScheduler::schedule(double seconds, std::function<void()> action) {
    auto state = std::make_shared<TimerHandle::State>();
    entries_.push_back({now_ + std::max(0.0, seconds), sequence_++, state, std::move(action)});
    return TimerHandle(state);
}

void FakeScheduler::advance(double seconds) {
    const double target = now_ + seconds;
    // The search starts afresh each round because an action may add or cancel timers. From 1000,
    // advance(5) runs a timer due at 1002; if that schedules one more second, it runs at 1003 in
    // the same call.
    for (;;) {
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!it->state->pending) continue;
            if (it->due > target) continue;
            if (next == entries_.end() || it->due < next->due ||
                (it->due == next->due && it->sequence < next->sequence))
                next = it;
        }
        if (next == entries_.end()) break;
        now_ = std::max(now_, next->due);
        // Marked done and erased before it runs, since the action may grow entries_ and invalidate
        // the iterator.
        next->state->pending = false;
        auto action = std::move(next->action);
        entries_.erase(next);
        if (action) action();
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.state->pending; });
    now_ = target;
}

TimerHandle FakeScheduler::whenIdle(std::function<void()> action) {
    auto state = std::make_shared<TimerHandle::State>();
    idle_.push_back({now_, sequence_++, state, std::move(action)});
    return TimerHandle(state);
}

bool FakeScheduler::runIdle() {
    std::erase_if(idle_, [](const Entry& e) { return !e.state->pending; });
    if (idle_.empty()) return false;
    Entry entry = std::move(idle_.front());
    idle_.erase(idle_.begin());
    entry.state->pending = false;
    if (entry.action) entry.action();
    return true;
}

int FakeScheduler::idleCount() const {
    return static_cast<int>(std::count_if(idle_.begin(), idle_.end(), [](const Entry& e) { return e.state->pending; }));
}

int FakeScheduler::pendingCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state->pending; }));
}

} // namespace tav::test
