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

TrackerStacking::Answer TrackerStacking::answer(const Event& event) {
    // Events still queued when the last tracker was hidden: nothing to keep above.
    if (shown_.empty()) return Answer::nothing;
    if (mayCoverTrackers(event)) return Answer::raise;
    if (event.change != Change::configured || isTracker(event.window)) return Answer::nothing;
    switch (state_) {
    case State::resting:
        // The first move may be a drag that began before we listened, so the server is asked once.
        state_ = State::asking;
        return Answer::askButtons;
    case State::listening:
        if (!down_.empty()) state_ = State::dragging;
        return Answer::nothing;
    case State::asking:
    case State::dragging:
        return Answer::nothing;
    }
    return Answer::nothing;
}

TrackerStacking::Answer TrackerStacking::buttonsDown(const std::set<int>& buttons) {
    switch (state_) {
    case State::asking:
        down_ = buttons;
        state_ = down_.empty() ? State::listening : State::dragging;
        return Answer::nothing;
    case State::dragging:
        down_ = buttons;
        if (!down_.empty()) return Answer::nothing;
        state_ = State::resting;
        return Answer::raise;
    case State::resting:
    case State::listening:
        return Answer::nothing;
    }
    return Answer::nothing;
}

void TrackerStacking::pressed(int button) {
    if (state_ == State::listening || state_ == State::dragging) down_.insert(button);
}

TrackerStacking::Answer TrackerStacking::released(int button) {
    switch (state_) {
    case State::listening:
        // A second button may still be down; the next move asks the server again.
        state_ = State::resting;
        down_.clear();
        return Answer::nothing;
    case State::dragging:
        down_.erase(button);
        if (down_.empty()) {
            // Raw events reach us through any grab, so the set is right unless a release was lost; a lost
            // one leaves a button in it, which the question at the next release clears.
            state_ = State::resting;
            return Answer::raise;
        }
        return Answer::askButtons;
    case State::resting: // others' raw events, heard through the shared selection
    case State::asking:
        return Answer::nothing;
    }
    return Answer::nothing;
}

} // namespace tav
