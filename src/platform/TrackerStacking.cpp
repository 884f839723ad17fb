#include "platform/TrackerStacking.hpp"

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

} // namespace tav
