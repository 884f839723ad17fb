#include "app/WorkspaceLoadQueue.hpp"

#include <algorithm>

namespace tav {

WorkspaceLoadQueue::WorkspaceLoadQueue(Scheduler& scheduler, Make make)
    : scheduler_(scheduler), make_(std::move(make)) {}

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
    hold_.cancel();
    if (!held_) return;
    held_ = false;
    if (!ids_.empty()) step_ = scheduler_.whenIdle([this] { step(); });
}

void WorkspaceLoadQueue::step() {
    if (ids_.empty()) return;
    const std::string workspaceID = ids_.front();
    ids_.pop_front();
    make_(workspaceID);
    // Making may have stopped or restarted the queue.
    if (!ids_.empty() && !held_ && !step_.isPending()) step_ = scheduler_.whenIdle([this] { step(); });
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
    held_ = false;
    hold_.cancel();
    step_.cancel();
}

} // namespace tav
