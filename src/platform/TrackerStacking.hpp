#pragma once
// Decides which events about the root's children can have put another window above the edge trackers. The
// trackers are raised together, so while any is shown they hold the top of the root's stack; another window
// gets among or above them only by being created or reparented there (new children start on top), restacked
// directly above one of them, or circulated to the top. A move or resize keeps its place below them, so a
// window dragged about raises nothing. A hidden tracker is lowered to the bottom, so a window just above it
// is below the shown ones.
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

    // A new tracker is hidden.
    void add(unsigned long tracker);
    void setShown(unsigned long tracker, bool shown);
    bool isTracker(unsigned long window) const { return trackers_.contains(window); }

    bool mayCoverTrackers(const Event& event) const;

  private:
    std::set<unsigned long> trackers_;
    std::set<unsigned long> shown_;
};

} // namespace tav
