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
    if (event.change != Change::configured || isTracker(event.window)) return Answer::nothing;
    switch (state_) {
    case State::resting:
        // The first move may be a drag that began before we listened, so the server is asked once.
        state_ = State::asking;
        return Answer::listen;
    case State::listening:
        if (!held_) return Answer::nothing;
        state_ = State::dragging;
        return Answer::stopWatching;
    case State::asking:
    case State::dragging:
        return Answer::nothing;
    }
    return Answer::nothing;
}

TrackerStacking::Answer TrackerStacking::buttonsDown(bool anyDown) {
    switch (state_) {
    case State::asking:
        held_ = false;
        state_ = anyDown ? State::dragging : State::listening;
        return anyDown ? Answer::stopWatching : Answer::nothing;
    case State::dragging:
        if (anyDown) return Answer::nothing;
        state_ = State::resting;
        return Answer::watchAgain;
    case State::resting:
    case State::listening:
        return Answer::nothing;
    }
    return Answer::nothing;
}

void TrackerStacking::pressed() {
    if (state_ == State::listening) held_ = true;
}

TrackerStacking::Answer TrackerStacking::released() {
    switch (state_) {
    case State::listening:
        // A second button may still be down; the next move asks the server again.
        state_ = State::resting;
        held_ = false;
        return Answer::stopListening;
    case State::dragging:
        return Answer::askButtons;
    case State::resting: // others' raw events, heard through the shared selection
    case State::asking:
        return Answer::nothing;
    }
    return Answer::nothing;
}

bool TrackerStacking::covered(const std::vector<unsigned long>& bottomToTop) const {
    const auto lowest =
        std::find_if(bottomToTop.begin(), bottomToTop.end(), [this](unsigned long w) { return shown_.contains(w); });
    return std::any_of(lowest, bottomToTop.end(), [this](unsigned long w) { return !isTracker(w); });
}

} // namespace tav
