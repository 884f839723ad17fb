#pragma once
// Decides which events about the root's children can have put another window above the edge trackers. The
// trackers are raised together, so while any is shown they hold the top of the root's stack; another window
// gets among or above them only by being created or reparented there (new children start on top), restacked
// directly above one of them, or circulated to the top. A move or resize keeps its place below them, so a
// window dragged about raises nothing. A hidden tracker is lowered to the bottom, so a window just above it
// is below the shown ones. With no tracker shown there is nothing to keep on top and nothing is watched.
// A drag still sends an event per motion, so while a window moves under a held pointer button the root's
// children go unwatched, and the trackers are raised again once the buttons are up (a no-op for the server
// when nothing came above them). Buttons are listened to only from a window's move until the next release:
// clicks and wheel turns elsewhere cost nothing. The held buttons are known from the one question at the
// drag's first move and the raw events after it, so the last release needs no second question.
#include <set>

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
    // What the caller does next, after bringing its selections in line with watching() and listening().
    enum class Answer {
        nothing,
        raise,      // put the shown trackers back on top
        askButtons, // ask the server which buttons are down and tell buttonsDown()
    };

    // A new tracker is hidden.
    void add(unsigned long tracker);
    void setShown(unsigned long tracker, bool shown);
    bool isTracker(unsigned long window) const { return trackers_.contains(window); }

    bool mayCoverTrackers(const Event& event) const;
    Answer answer(const Event& event);
    Answer buttonsDown(const std::set<int>& buttons);
    void pressed(int button);
    Answer released(int button);
    // Whether the root's children and raw button events are to be selected.
    bool watching() const { return !shown_.empty() && state_ != State::dragging; }
    bool listening() const { return state_ != State::resting; }

  private:
    enum class State { resting, asking, listening, dragging };
    std::set<unsigned long> trackers_;
    std::set<unsigned long> shown_;
    State state_ = State::resting;
    std::set<int> down_;
};

} // namespace tav
