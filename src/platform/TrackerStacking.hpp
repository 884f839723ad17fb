#pragma once
// Decides which events about the root's children can have put another window above the edge trackers. The
// trackers are raised together, so while any is shown they hold the top of the root's stack; another window
// gets among or above them only by being created or reparented there (new children start on top), restacked
// directly above one of them, or circulated to the top. A move or resize keeps its place below them, so a
// window dragged about raises nothing. A hidden tracker is lowered to the bottom, so a window just above it
// is below the shown ones.
// A drag still sends an event per motion, so once a window moves while a pointer button is held the root's
// children go unwatched until the last button is up; the stacking is then compared once.
#include <set>
#include <utility>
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
    enum class Answer {
        nothing,
        raise,
        stopWatching, // a drag: watch the root's children again when the buttons are up
    };

    // A new tracker is hidden.
    void add(unsigned long tracker);
    void setShown(unsigned long tracker, bool shown);
    bool isTracker(unsigned long window) const { return trackers_.contains(window); }

    bool mayCoverTrackers(const Event& event) const;
    Answer answer(const Event& event);
    bool watching() const { return watching_; }

    // Buttons by source device, as raw events report them.
    void pressed(int device, int button);
    // True when this ends a drag that stopped the watching: watch again, then compare the stacking once.
    bool released(int device, int button);
    // The server shows no button down although a press is still counted, as after a release we never saw;
    // answers like released().
    bool noButtonsDown();
    // Whether, in the root's children bottom to top, another window lies above a shown tracker.
    bool covered(const std::vector<unsigned long>& bottomToTop) const;

  private:
    std::set<unsigned long> trackers_;
    std::set<unsigned long> shown_;
    std::set<std::pair<int, int>> held_;
    bool watching_ = true;
};

} // namespace tav
