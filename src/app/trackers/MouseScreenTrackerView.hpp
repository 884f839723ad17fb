#pragma once
// One edge tracker's reading of the mouse: armed on entry, triggered once per visit, and deaf for a short
// while after every trigger and every exit so that a mouse resting on the seam cannot retrigger.
#include "app/trackers/MouseScreenTrackerState.hpp"
#include "platform/Geometry.hpp"
#include "platform/Scheduler.hpp"

#include <functional>
#include <optional>

namespace tav {

class MouseScreenTrackerHost;

class MouseScreenTrackerView {
  public:
    using Callback = std::function<void(MouseScreenTrackerView&)>;

    static constexpr double freezeSeconds = 0.2;
    static constexpr double dragFileSeconds = 0.5;

    MouseScreenTrackerView(Scheduler& scheduler, const MouseScreenTrackerHost& host);
    ~MouseScreenTrackerView();
    MouseScreenTrackerView(const MouseScreenTrackerView&) = delete;
    MouseScreenTrackerView& operator=(const MouseScreenTrackerView&) = delete;

    // Pointer events, locations in screen space.
    void mouseEntered(Point location);
    void mouseExited();
    // eventDelta stands in when there is no previous location.
    void mouseMoved(Point location, Point eventDelta = {});
    void draggingEntered();
    void draggingExited();

    void enterTracking(Point location);
    void leaveTracking();
    void freeze();

    Callback onMouseEnter;
    Callback onMouseLeft;
    Callback onMouseSwipe;
    Callback onMouseDragWithFile;
    int trackerPos = 0;
    // The tracker window's frame; none while the view has no window.
    std::optional<Rect> frame;

    MouseScreenTrackerState trackerState() const { return trackerState_; }
    std::optional<Point> lastMousePos() const { return lastMousePos_; }
    std::optional<Point> mouseDelta() const { return mouseDelta_; }

  private:
    bool inFreeze() const;

    Scheduler& scheduler_;
    const MouseScreenTrackerHost& host_;
    TimerHandle dragFileTimer_;
    std::optional<Point> mouseDelta_;
    std::optional<Point> lastMousePos_;
    MouseScreenTrackerState trackerState_ = MouseScreenTrackerState::Unloaded;
    std::optional<double> freezeTimestamp_;
};

} // namespace tav
