/*
 * Turns pointer events on thin windows at the screen edges into slides of the current workspace.
 * rebuildTrackers assigns two trackers to each screen, and showTrackers then gives them frames, so
 * a rebuild has to come first. Window events go to the tracker's view, which filters them and
 * calls back into mouseEnteredTracker, mouseLeftTracker or mouseSwipedTracker; these apply the
 * timing rules, and triggerSlide makes the final decision. One dwell timer, one entry time and one
 * full-screen flag are shared by all trackers.
 */
#include "app/trackers/MouseScreenTrackerController.hpp"

#include "app/FullscreenAppPresence.hpp"
#include "app/trackers/MouseScreenTrackerHost.hpp"

#include <algorithm>

namespace tav {

MouseScreenTrackerController::MouseScreenTrackerController(Scheduler& scheduler, MouseScreenTrackerHost& host,
                                                           WorkspaceSlides& slides, const ScreenSpace& screens,
                                                           TrackerWindows& windows)
    : scheduler_(scheduler),
      host_(host),
      slides_(slides),
      screens_(screens),
      windows_(windows) {
    windows_.setHandlers({
        .entered =
            [this](int window, Point pointer) {
                if (auto* t = trackerForWindow(window)) t->tracker->mouseEntered(screens_.fromGdk(pointer));
            },
        .left =
            [this](int window) {
                if (auto* t = trackerForWindow(window)) t->tracker->mouseExited();
            },
        .moved =
            [this](int window, Point pointer) {
                if (auto* t = trackerForWindow(window)) t->tracker->mouseMoved(screens_.fromGdk(pointer));
            },
    });
}

MouseScreenTrackerController::~MouseScreenTrackerController() {
    mouseInsideTimer_.cancel();
    // The handlers capture `this`, so they are taken out before the object goes; the windows
    // object is only referenced here and may live longer.
    windows_.setHandlers({});
}

MouseScreenTracker* MouseScreenTrackerController::trackerForWindow(int window) {
    for (auto& t : owned_)
        if (t->window == window) return t.get();
    return nullptr;
}

MouseScreenTracker* MouseScreenTrackerController::trackerOfView(const MouseScreenTrackerView& view) {
    for (auto& t : owned_)
        if (t->tracker.get() == &view) return t.get();
    return nullptr;
}

// The position in trackers_ tells a tracker's screen and side. A pooled tracker has no position,
// so callers drop late events and timers that still refer to it.
std::optional<std::size_t> MouseScreenTrackerController::indexOf(const MouseScreenTracker& tracker) const {
    for (std::size_t i = 0; i < trackers_.size(); ++i)
        if (trackers_[i].tracker == &tracker) return i;
    return std::nullopt;
}

void MouseScreenTrackerController::rebuildTrackers() {
    // Trackers go back to the pool instead of being destroyed. owned_ never shrinks, which keeps
    // the raw pointers in trackers_, the pool and a pending dwell timer valid across rebuilds.
    for (auto& placed : trackers_) {
        windows_.hide(placed.tracker->window);
        placed.tracker->tracker->frame = Rect{};
        trackerPool_.push_back(placed.tracker);
    }
    trackersShown_ = false;
    trackers_.clear();
    if (host_.disableMouseSlide()) return;

    for (const Screen& screen : screens_.screens()) {
        for (int position = 0; position < 2; ++position) {
            MouseScreenTracker* tracker = nullptr;
            // The pool hands out its last entry first, so a reused tracker may land on another
            // screen or side than before. Nothing about its place may be kept outside trackers_
            // and trackerPos.
            if (!trackerPool_.empty()) {
                tracker = trackerPool_.back();
                trackerPool_.pop_back();
            } else {
                auto created = std::make_unique<MouseScreenTracker>();
                created->window = windows_.create();
                created->tracker = std::make_unique<MouseScreenTrackerView>(scheduler_, host_);
                tracker = created.get();
                owned_.push_back(std::move(created));
            }
            MouseScreenTrackerView& view = *tracker->tracker;
            view.onMouseEnter = [this](MouseScreenTrackerView& v) {
                if (auto* t = trackerOfView(v)) mouseEnteredTracker(*t);
            };
            view.onMouseLeft = [this](MouseScreenTrackerView& v) {
                if (auto* t = trackerOfView(v)) mouseLeftTracker(*t);
            };
            view.onMouseSwipe = [this](MouseScreenTrackerView& v) {
                if (auto* t = trackerOfView(v)) mouseSwipedTracker(*t);
            };
            // Left goes in before right for each screen, so even indices are left edges: with two
            // screens, 2 and 3 are the second screen's left and right. showTrackers and
            // triggerSlide rely on this order.
            trackers_.push_back({tracker, screen});
            windows_.hide(tracker->window);
            view.trackerPos = position;
        }
    }
}

void MouseScreenTrackerController::showTrackers() {
    // Trackers already shown are not placed again, so a changed trigger place or pad position
    // reaches the frames only after rebuildTrackers has cleared the flag.
    if (host_.disableMouseSlide() || trackersShown_) return;
    trackersShown_ = true;
    const bool corner = host_.triggerPlaceIsCorner();
    const bool top = host_.mainPosition() & padposition::top;
    for (std::size_t i = 0; i < trackers_.size(); ++i) {
        const Rect& f = trackers_[i].screen.frame;
        Rect frame;
        // On a 1920 by 1080 screen at the origin the right tracker sits at x 1919. For a corner it
        // is one pixel, at y 1079 for top since y grows upwards here; for an edge it runs from y 3
        // with height 1074, leaving 3 pixels free at either end.
        frame.x = i % 2 == 0 ? f.x : f.maxX() - 1;
        frame.width = 1;
        if (corner) {
            frame.y = top ? f.maxY() - 1 : f.y;
            frame.height = 1;
        } else {
            frame.y = f.y + 3;
            frame.height = f.height - 6;
        }
        MouseScreenTracker& tracker = *trackers_[i].tracker;
        tracker.tracker->frame = frame;
        windows_.place(tracker.window, screens_.toGdk(frame));
    }
}

void MouseScreenTrackerController::raiseTrackers() {
    if (host_.disableMouseSlide() || !trackersShown_) return;
    for (auto& placed : trackers_)
        windows_.raise(placed.tracker->window);
}

void MouseScreenTrackerController::mouseEnteredTracker(MouseScreenTracker& tracker) {
    mouseEnteredTimestamp_ = scheduler_.now();
    fullscreenAppPresent_ = isFullscreenAppPresent(tracker);
    // Over a full-screen window only a push slides the pad in.
    if (fullscreenAppPresent_ && !host_.isSlidIn() && !host_.triggerPlaceIsCorner()) return;
    if (!host_.isSlidIn()) {
        // Sliding in waits for the dwell, while sliding out below is immediate. A dwell already
        // running is left alone, so a further entry does not restart it.
        if (mouseInsideTimer_.isPending()) return;
        MouseScreenTrackerView* view = tracker.tracker.get();
        mouseInsideTimer_ = scheduler_.schedule(dwellSeconds, [this, view] {
            // The tracker may have been rebuilt away meanwhile.
            if (auto* t = trackerOfView(*view)) triggerSlide(*t);
        });
        return;
    }
    triggerSlide(tracker);
}

bool MouseScreenTrackerController::isFullscreenAppPresent(const MouseScreenTracker& tracker) {
    const auto index = indexOf(tracker);
    if (!index) return false;
    const auto list = windows_.windowList();
    // Without a window list no full-screen window is assumed, and the ordinary dwell applies.
    if (!list) return false;
    // Both sides in GDK root coordinates.
    return tav::isFullscreenAppPresent(*list, screens_.toGdk(trackers_[*index].screen.frame));
}

void MouseScreenTrackerController::triggerSlide(MouseScreenTracker& tracker) {
    mouseInsideTimer_.cancel();
    const auto index = indexOf(tracker);
    if (!index) return;
    const Screen screen = trackers_[*index].screen;
    const bool trackerLeft = *index % 2 == 0;

    // When the pads follow the screen, only trackers on the current main screen act; an unknown
    // main screen stops the slide too.
    if (host_.followsScreen()) {
        const auto main = host_.currMainScreen();
        if (!main || *main != screen.number) return;
    }

    const bool padLeft = host_.mainPosition() & padposition::left;
    const bool opposite = trackerLeft != padLeft;
    const auto dock = host_.dockOrientation();
    // In edge mode a panel on the left or right silences the trackers on its own side. The
    // both-edges preference is consulted only when neither panel case applies, so with a side
    // panel the other edge may still slide the pad in.
    if (!host_.triggerPlaceIsCorner() && dock == "left") {
        if (trackerLeft) return;
    } else if (!host_.triggerPlaceIsCorner() && dock == "right") {
        if (!trackerLeft) return;
    } else if (host_.disableBothEdgeSlide() && opposite) {
        return;
    }

    if (!host_.isSlidIn()) {
        if (opposite) {
            const int sides = padposition::left | padposition::right;
            // Only the side bits change: top-left is 5, and the right tracker makes it (5 & ~3) |
            // 2 = 6, top-right. This comes before the slide so that the pad enters from the edge
            // the mouse reached.
            host_.setMainPosition((host_.mainPosition() & ~sides) |
                                  (trackerLeft ? padposition::left : padposition::right));
        }
        tracker.tracker->freeze();
        slides_.slideInCurrentWorkspace();
    } else {
        // Once slid in, only a tracker on the pad's own side slides it out.
        if (opposite) return;
        tracker.tracker->freeze();
        slides_.slideOut();
    }
}

void MouseScreenTrackerController::mouseLeftTracker(MouseScreenTracker&) {
    // Leaving early calls off the slide: out after 0.05 s cancels the 0.1 s dwell.
    if (mouseInsideTimer_.isPending() && mouseEnteredTimestamp_ &&
        scheduler_.now() - *mouseEnteredTimestamp_ < dwellSeconds)
        mouseInsideTimer_.cancel();
}

void MouseScreenTrackerController::mouseSwipedTracker(MouseScreenTracker& tracker) {
    // With no entry recorded the wait counts as long past, but fullscreenAppPresent_ is still
    // false then, so nothing triggers.
    const double since = mouseEnteredTimestamp_ ? scheduler_.now() - *mouseEnteredTimestamp_ : 1e300;
    if (since >= pushAfterSeconds && fullscreenAppPresent_ && !host_.isSlidIn() && !host_.triggerPlaceIsCorner())
        triggerSlide(tracker);
}

} // namespace tav
