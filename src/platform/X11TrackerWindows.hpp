#pragma once
// Edge trackers as 1-pixel InputOnly override-redirect windows on the event connection, so crossings and
// raw motion arrive in one ordered stream. Raw motion is selected only while the pointer is inside one;
// the trackers go back on top whenever another window maps or is restacked among or above them. While another
// window is dragged its motions go unwatched (see TrackerStacking).
#include "platform/Scheduler.hpp"
#include "platform/TrackerStacking.hpp"
#include "platform/TrackerWindows.hpp"

#include <map>
#include <set>
#include <vector>

typedef union _XEvent XEvent;

namespace tav {

class X11EventConnection;

class X11TrackerWindows final : public TrackerWindows {
  public:
    explicit X11TrackerWindows(X11EventConnection& connection, Scheduler& scheduler = MainLoopScheduler::shared());
    ~X11TrackerWindows() override;
    X11TrackerWindows(const X11TrackerWindows&) = delete;
    X11TrackerWindows& operator=(const X11TrackerWindows&) = delete;

    void setHandlers(Handlers handlers) override;
    int create() override;
    void place(int window, const Rect& frame) override;
    void hide(int window) override;
    void raise(int window) override;
    std::optional<WindowList> windowList() override;

    // The X window of a tracker, for tests.
    unsigned long xid(int window) const;

  private:
    // Device pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool contains(int px, int py) const { return x <= px && px < x + width && y <= py && py < y + height; }
    };
    struct Tracker {
        unsigned long xid = 0;
        Box frame;
        bool shown = false;
        bool inside = false;
    };
    void handle(const XEvent& event);
    Tracker* byXid(unsigned long xid, int* id = nullptr);
    void setInside(int id, Tracker& tracker, bool inside, int x, int y);
    void pointerMoved();
    void raiseIfCovered(const TrackerStacking::Event& event);
    void buttonEvent(const XEvent& event);
    // device: the master pointer a raw event came from; 0 for the client pointer.
    void apply(TrackerStacking::Answer answer, int device);
    // Brings the root's selections in line with what the stacking decision needs.
    void select();
    int clientPointer();
    std::set<int> heldButtons(int device);
    void queueRaise();
    void raiseShown();
    bool pointer(int& x, int& y);

    X11EventConnection& connection_;
    Scheduler& scheduler_;
    int listener_ = 0;
    Handlers handlers_;
    std::map<int, Tracker> trackers_;
    TrackerStacking stacking_;
    int nextId_ = 1;
    int scale_ = 1; // GDK's window scale: root coordinates are device pixels divided by it
    int clientPointer_ = 0;
    bool childrenSelected_ = false;
    bool buttonsSelected_ = false;
    TimerHandle raiseQueued_;
    std::vector<unsigned long> atoms_;
};

} // namespace tav
