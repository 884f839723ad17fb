/*
 * Compares the workspaces that list a note by tuples, with a growing count in place of a clock for
 * which was in front last.
 */
#include "web/notifications/WorkerNoteOwners.hpp"

#include <tuple>

namespace tav {

void WorkerNoteOwners::inFront(const std::string& workspaceID) {
    if (!workspaceID.empty()) inFront_[workspaceID] = ++fronts_;
}

std::uint64_t WorkerNoteOwners::lastInFront(const std::string& workspaceID) const {
    const auto found = inFront_.find(workspaceID);
    return found == inFront_.end() ? 0 : found->second;
}

std::optional<std::size_t> WorkerNoteOwners::choose(const std::vector<Candidate>& candidates) const {
    std::optional<std::size_t> best;
    // Ordered by: posted to the worker, when; shows notes; in front, when.
    auto rank = [&](const Candidate& c) {
        // Tuples compare left to right, so showsNotes matters only between equal post times, and
        // has_value lets a post at time 0 still beat none.
        return std::make_tuple(c.lastPosted.has_value(), c.lastPosted.value_or(0), c.showsNotes,
                               lastInFront(c.workspaceID));
    };
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!best || rank(candidates[i]) > rank(candidates[*best])) best = i;
    return best;
}

} // namespace tav
