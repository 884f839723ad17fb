/*
 * Submitted keys wait in arrival order in one list, and a single pump sends the first whose group
 * is quiet. Sending marks a delivery as in flight, which stops the pump until finished() is
 * called, and starts the quiet interval of that key's group. A group passed over while still in
 * its interval gets a timer that runs the pump again.
 */
#include "platform/NotificationPacer.hpp"

#include <algorithm>

namespace tav {

NotificationPacer::NotificationPacer(Scheduler& scheduler, double quietSeconds, Send send, Dropped dropped)
    : scheduler_(scheduler),
      quietSeconds_(quietSeconds),
      send_(std::move(send)),
      dropped_(std::move(dropped)) {}

NotificationPacer::~NotificationPacer() {
    for (auto& [group, wake] : wakes_)
        wake.cancel();
}

void NotificationPacer::submit(const std::string& key, const std::string& group) {
    if (!group.empty()) {
        const auto same = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.group == group; });
        if (same != held_.end()) {
            const std::string replaced = same->key;
            same->key = key;
            // Once set, the flag stays: the replacement may arrive after the interval ended, while
            // another delivery is still in flight.
            same->continuesBurst = same->continuesBurst || !quiet(group);
            if (dropped_) dropped_(replaced);
            return;
        }
    }
    held_.push_back({key, group, !quiet(group)});
    pump();
}

void NotificationPacer::finished() {
    inFlight_ = false;
    pump();
}

bool NotificationPacer::withdraw(const std::string& key) {
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; });
    if (found == held_.end()) return false;
    held_.erase(found);
    return true;
}

bool NotificationPacer::quiet(const std::string& group) const {
    if (group.empty()) return true;
    const auto until = quietUntil_.find(group);
    return until == quietUntil_.end() || scheduler_.now() >= until->second;
}

void NotificationPacer::wakeAfterQuiet(const std::string& group) {
    auto& wake = wakes_[group];
    if (wake.isPending()) return;
    // With a 5 s interval begun at 100, a pump at 102 waits 3 s.
    const double left = std::max(0.0, quietUntil_[group] - scheduler_.now());
    wake = scheduler_.schedule(left, [this] { pump(); });
}

void NotificationPacer::pump() {
    if (inFlight_) return;
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (!quiet(it->group)) {
            wakeAfterQuiet(it->group);
            continue;
        }
        // List, interval and flag are settled before send_ runs, so a callback that calls
        // finished() at once finds them consistent.
        const Held next = *it;
        held_.erase(it);
        if (!next.group.empty()) quietUntil_[next.group] = scheduler_.now() + quietSeconds_;
        inFlight_ = true;
        send_(next.key, next.continuesBurst);
        return;
    }
}

} // namespace tav
