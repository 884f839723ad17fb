#pragma once
// Edge trackers as 1-pixel InputOnly override-redirect windows on the event connection, so crossings and
// raw motion arrive in one ordered stream. Raw motion is selected only while the pointer is inside one;
// the trackers go back on top whenever another window maps or restacks.
#include "platform/Scheduler.hpp"
#include "platform/TrackerWindows.hpp"

#include <map>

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
    struct Tracker {
        unsigned long xid = 0;
        Rect frame;
        bool shown = false;
        bool inside = false;
    };
    void handle(const XEvent& event);
    Tracker* byXid(unsigned long xid, int* id = nullptr);
    void setInside(int id, Tracker& tracker, bool inside, Point pointer);
    void pointerMoved();
    void queueRaise();
    std::optional<Point> pointer();

    X11EventConnection& connection_;
    Scheduler& scheduler_;
    int listener_ = 0;
    Handlers handlers_;
    std::map<int, Tracker> trackers_;
    int nextId_ = 1;
    TimerHandle raiseQueued_;
};

} // namespace tav
