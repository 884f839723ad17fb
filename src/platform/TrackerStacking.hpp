#pragma once
// Decides which events about the root's children can have put another window above the edge trackers. The
// trackers are raised together, so while any is shown they hold the top of the root's stack; another window
// gets among or above them only by being created or reparented there (new children start on top), restacked
// directly above one of them, or circulated to the top. A move or resize keeps its place below them, so a
// window dragged about raises nothing. A hidden tracker is lowered to the bottom, so a window just above it
// is below the shown ones.
// A drag still sends an event per motion, so while a window moves under a held pointer button the root's
// children go unwatched, and the stacking is compared once when the buttons are up. Buttons are listened to
// only from a window's move until the next release: clicks and wheel turns elsewhere cost nothing.
#include <set>
#include <vector>

namespace tav {

class TrackerStacking {
  public:
    enum class Change {
        configured, // ConfigureNotify: above is the sibling now directly below the window (0: the bottom)
        created,    // CreateNotify, or ReparentNotify into the root
        mapped,
        circulatedToTop,
        circulatedToBottom,
    };
    struct Event {
        Change change = Change::configured;
        unsigned long window = 0;
        unsigned long above = 0;
    };
    // What the caller does next.
    enum class Answer {
        nothing,
        raise,
        listen,        // select raw button events, then askButtons
        askButtons,    // ask the server whether any button is down and tell buttonsDown()
        stopWatching,  // deselect the root's children
        stopListening, // deselect raw button events
        watchAgain,    // select the root's children, deselect raw button events, then compare the stacking
    };

    // A new tracker is hidden.
    void add(unsigned long tracker);
    void setShown(unsigned long tracker, bool shown);
    bool isTracker(unsigned long window) const { return trackers_.contains(window); }

    bool mayCoverTrackers(const Event& event) const;
    Answer answer(const Event& event);
    Answer buttonsDown(bool anyDown);
    void pressed();
    Answer released();
    bool watching() const { return state_ != State::dragging; }
    bool listening() const { return state_ != State::resting; }

    // Whether, in the root's children bottom to top, another window lies above a shown tracker.
    bool covered(const std::vector<unsigned long>& bottomToTop) const;

  private:
    enum class State { resting, asking, listening, dragging };
    std::set<unsigned long> trackers_;
    std::set<unsigned long> shown_;
    State state_ = State::resting;
    bool held_ = false;
};

} // namespace tav
