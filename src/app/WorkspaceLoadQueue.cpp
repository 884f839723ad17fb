/*
 * Makes queued workspaces one at a time through timers and idle callbacks. Control runs from start
 * to release, through a quiet wait, to scheduleStep and step, which calls the make callback and
 * then asks for the next step. Each reported or timed-out page comes back through free, which
 * restarts the chain if it had stopped at the loading limit.
 */
#include "app/WorkspaceLoadQueue.hpp"

#include <algorithm>

namespace tav {

WorkspaceLoadQueue::WorkspaceLoadQueue(Scheduler& scheduler, Make make)
    : scheduler_(scheduler),
      make_(std::move(make)) {}

// The pending calls hold this object, so they go with it.
WorkspaceLoadQueue::~WorkspaceLoadQueue() { stop(); }

void WorkspaceLoadQueue::start(std::vector<std::string> workspaceIDs) {
    stop();
    ids_.assign(workspaceIDs.begin(), workspaceIDs.end());
    if (ids_.empty()) return;
    held_ = true;
    hold_ = scheduler_.schedule(holdSeconds, [this] { release(); });
}

void WorkspaceLoadQueue::release() {
    // Called by the hold timer or by the owner, whichever is first; held_ turns the second call
    // into nothing.
    hold_.cancel();
    if (!held_) return;
    held_ = false;
    waitForQuiet();
}

void WorkspaceLoadQueue::keyTyped() {
    // While held no step is scheduled, and release begins its own quiet wait.
    if (ids_.empty() || held_) return;
    step_.cancel();
    waitForQuiet();
}

void WorkspaceLoadQueue::waitForQuiet() {
    quiet_ = scheduler_.schedule(typingQuietSeconds, [this] { scheduleStep(); });
}

void WorkspaceLoadQueue::scheduleStep() {
    // With two pages loading no step is scheduled; free calls here again when one leaves.
    if (ids_.empty() || held_ || quiet_.isPending() || step_.isPending() || loading_.size() >= maxLoading) return;
    step_ = scheduler_.whenIdle([this] { step(); });
}

void WorkspaceLoadQueue::step() {
    // take may have emptied the queue after this step was scheduled.
    if (ids_.empty()) return;
    const std::string workspaceID = ids_.front();
    // Removed before making, so queued already answers false inside the callback.
    ids_.pop_front();
    // Making may have stopped the queue; after the last one nothing waits for a place.
    const bool loads = make_(workspaceID);
    if (loads && !ids_.empty()) {
        // A page that never reports frees its place all the same.
        auto limit = scheduler_.schedule(holdSeconds, [this, workspaceID] { free(workspaceID); });
        loading_.push_back({workspaceID, limit});
    }
    scheduleStep();
}

void WorkspaceLoadQueue::loaded(const std::string& workspaceID) { free(workspaceID); }

void WorkspaceLoadQueue::free(const std::string& workspaceID) {
    const auto found = std::find_if(loading_.begin(), loading_.end(),
                                    [&](const Loading& each) { return each.workspaceID == workspaceID; });
    if (found == loading_.end()) return;
    // Left running, the old limit could free a later entry with the same id.
    found->limit.cancel();
    loading_.erase(found);
    scheduleStep();
}

bool WorkspaceLoadQueue::take(const std::string& workspaceID) {
    const auto found = std::find(ids_.begin(), ids_.end(), workspaceID);
    if (found == ids_.end()) return false;
    ids_.erase(found);
    return true;
}

bool WorkspaceLoadQueue::queued(const std::string& workspaceID) const {
    return std::find(ids_.begin(), ids_.end(), workspaceID) != ids_.end();
}

void WorkspaceLoadQueue::stop() {
    ids_.clear();
    for (auto& each : loading_)
        each.limit.cancel();
    loading_.clear();
    held_ = false;
    hold_.cancel();
    step_.cancel();
    quiet_.cancel();
}

} // namespace tav
