#include "platform/TrackerStacking.hpp"

#include <algorithm>

namespace tav {

void TrackerStacking::add(unsigned long tracker) { trackers_.insert(tracker); }

void TrackerStacking::setShown(unsigned long tracker, bool shown) {
    if (shown)
        shown_.insert(tracker);
    else
        shown_.erase(tracker);
}

bool TrackerStacking::mayCoverTrackers(const Event& event) const {
    // Our own raises come back as events too; answering them would never settle.
    if (isTracker(event.window)) return false;
    switch (event.change) {
    case Change::configured:
        return shown_.contains(event.above);
    case Change::created:
    case Change::circulatedToTop:
        return true;
    case Change::mapped:
        // Below the trackers unless a creation or restack went unseen; maps are rare, so make sure.
        return true;
    case Change::circulatedToBottom:
        return false;
    }
    return true;
}

TrackerStacking::Answer TrackerStacking::answer(const Event& event) {
    if (mayCoverTrackers(event)) return Answer::raise;
    // Only a window moving under a held button stops the watching: a click costs nothing, and the raise a
    // window manager makes on the press arrives before the first motion.
    if (watching_ && !held_.empty() && event.change == Change::configured && !isTracker(event.window)) {
        watching_ = false;
        return Answer::stopWatching;
    }
    return Answer::nothing;
}

void TrackerStacking::pressed(int device, int button) { held_.insert({device, button}); }

bool TrackerStacking::released(int device, int button) {
    // A release without its press belongs to a drag that began before we listened; it changes nothing.
    if (!held_.erase({device, button}) || !held_.empty() || watching_) return false;
    watching_ = true;
    return true;
}

bool TrackerStacking::noButtonsDown() {
    held_.clear();
    if (watching_) return false;
    watching_ = true;
    return true;
}

bool TrackerStacking::covered(const std::vector<unsigned long>& bottomToTop) const {
    const auto lowest =
        std::find_if(bottomToTop.begin(), bottomToTop.end(), [this](unsigned long w) { return shown_.contains(w); });
    return std::any_of(lowest, bottomToTop.end(), [this](unsigned long w) { return !isTracker(w); });
}

} // namespace tav
