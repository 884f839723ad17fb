/*
 * Filters raw pointer events for one tracker through a small state machine and a freeze period. An
 * entry arms it (Loaded) and calls onMouseEnter, moves while armed may call onMouseSwipe, freeze()
 * marks it TaskCompleted, and an exit returns it to Unloaded. A file drag runs on a separate
 * timer, independent of that state.
 */
#include "app/trackers/MouseScreenTrackerView.hpp"

#include "app/trackers/MouseScreenTrackerHost.hpp"

#include <cmath>

namespace tav {

MouseScreenTrackerView::MouseScreenTrackerView(Scheduler& scheduler, const MouseScreenTrackerHost& host)
    : scheduler_(scheduler),
      host_(host) {}

MouseScreenTrackerView::~MouseScreenTrackerView() { dragFileTimer_.cancel(); }

bool MouseScreenTrackerView::inFreeze() const {
    return freezeTimestamp_ && scheduler_.now() - *freezeTimestamp_ <= freezeSeconds;
}

void MouseScreenTrackerView::mouseEntered(Point location) {
    if (inFreeze() || trackerState_ == MouseScreenTrackerState::TaskCompleted) return;
    enterTracking(location);
}

void MouseScreenTrackerView::enterTracking(Point location) {
    if (inFreeze() || trackerState_ == MouseScreenTrackerState::Loaded) return;
    // The state is set before the callback, because the callback may trigger a slide at once and
    // call freeze(); set later, Loaded would overwrite TaskCompleted.
    trackerState_ = MouseScreenTrackerState::Loaded;
    lastMousePos_ = location;
    if (onMouseEnter) onMouseEnter(*this);
}

void MouseScreenTrackerView::mouseExited() {
    leaveTracking();
    // Restarts the freeze even when leaveTracking returned early because the view was already
    // Unloaded.
    freezeTimestamp_ = scheduler_.now();
}

void MouseScreenTrackerView::leaveTracking() {
    if (trackerState_ == MouseScreenTrackerState::Unloaded) return;
    trackerState_ = MouseScreenTrackerState::Unloaded;
    freezeTimestamp_ = scheduler_.now();
    lastMousePos_.reset();
    if (onMouseLeft) onMouseLeft(*this);
}

void MouseScreenTrackerView::freeze() {
    if (inFreeze() || trackerState_ == MouseScreenTrackerState::TaskCompleted) return;
    trackerState_ = MouseScreenTrackerState::TaskCompleted;
    freezeTimestamp_ = scheduler_.now();
}

void MouseScreenTrackerView::mouseMoved(Point location, Point eventDelta) {
    if (inFreeze() || trackerState_ != MouseScreenTrackerState::Loaded) return;
    // Borders included.
    if (frame && !(frame->x <= location.x && location.x <= frame->maxX() && frame->y <= location.y &&
                   location.y <= frame->maxY()))
        return;
    // The stored mouseDelta_ keeps its real sign; only the local copy is mirrored below for a pad
    // on the right.
    Point delta = lastMousePos_ ? Point{location.x - lastMousePos_->x, location.y - lastMousePos_->y} : eventDelta;
    mouseDelta_ = delta;
    lastMousePos_ = location;
    // A push towards the pad's side is always dx <= 0.
    if (host_.mainPosition() & padposition::right) delta.x = -delta.x;
    // With the pad on the right, a move of (8, 3) becomes (-8, 3) and counts at an edge, while (2,
    // 5) is too vertical. A corner ignores the vertical part, so sliding along the border with dx
    // 0 counts there.
    const bool counts =
        host_.triggerPlaceIsCorner() ? delta.x <= 0 : std::abs(delta.x) >= std::abs(delta.y) && delta.x <= 0;
    if (counts && onMouseSwipe) onMouseSwipe(*this);
}

void MouseScreenTrackerView::draggingEntered() {
    dragFileTimer_.cancel();
    // The destructor cancels the timer, so the view outlives it.
    dragFileTimer_ = scheduler_.schedule(dragFileSeconds, [this] {
        if (onMouseDragWithFile) onMouseDragWithFile(*this);
        dragFileTimer_ = {};
    });
}

void MouseScreenTrackerView::draggingExited() { dragFileTimer_.cancel(); }

} // namespace tav
