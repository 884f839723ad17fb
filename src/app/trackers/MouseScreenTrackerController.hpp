#pragma once
// The edge trackers: what turns the mouse reaching a screen's edge or corner into a slide. Each tracker's
// reading of the mouse (MouseScreenTrackerView) is kept apart from the rules over all of them, so the dwell
// and retrigger timing can be tested without a display; MouseScreenTrackerHost is all they know of the program.
//
// Places two edge trackers per screen, applies the dwell, push, panel-side and multi-screen rules and asks
// the slides to move the current workspace in or out.
#include "app/trackers/MouseScreenTrackerView.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/Scheduler.hpp"
#include "platform/ScreenSpace.hpp"
#include "platform/TrackerWindows.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace tav {

class MouseScreenTrackerHost;

// One tracker window and its view.
struct MouseScreenTracker {
    int window = 0;
    std::unique_ptr<MouseScreenTrackerView> tracker;
};

class MouseScreenTrackerController {
  public:
    static constexpr double dwellSeconds = 0.1;
    static constexpr double pushAfterSeconds = 0.2;

    MouseScreenTrackerController(Scheduler& scheduler, MouseScreenTrackerHost& host, WorkspaceSlides& slides,
                                 const ScreenSpace& screens, TrackerWindows& windows);
    ~MouseScreenTrackerController();
    MouseScreenTrackerController(const MouseScreenTrackerController&) = delete;
    MouseScreenTrackerController& operator=(const MouseScreenTrackerController&) = delete;

    void rebuildTrackers();
    void showTrackers();
    void raiseTrackers();

    void mouseEnteredTracker(MouseScreenTracker& tracker);
    bool isFullscreenAppPresent(const MouseScreenTracker& tracker);
    void triggerSlide(MouseScreenTracker& tracker);
    void mouseLeftTracker(MouseScreenTracker& tracker);
    void mouseSwipedTracker(MouseScreenTracker& tracker);

    struct Placed {
        MouseScreenTracker* tracker;
        Screen screen;
    };
    // Live trackers in screen order, left tracker first.
    const std::vector<Placed>& trackers() const { return trackers_; }
    std::size_t trackerPoolSize() const { return trackerPool_.size(); }
    bool trackersShown() const { return trackersShown_; }

  private:
    MouseScreenTracker* trackerForWindow(int window);
    MouseScreenTracker* trackerOfView(const MouseScreenTrackerView& view);
    std::optional<std::size_t> indexOf(const MouseScreenTracker& tracker) const;

    Scheduler& scheduler_;
    MouseScreenTrackerHost& host_;
    WorkspaceSlides& slides_;
    const ScreenSpace& screens_;
    TrackerWindows& windows_;

    bool trackersShown_ = false;
    std::vector<Placed> trackers_;
    std::vector<MouseScreenTracker*> trackerPool_;
    std::vector<std::unique_ptr<MouseScreenTracker>> owned_;
    TimerHandle mouseInsideTimer_;
    std::optional<double> mouseEnteredTimestamp_;
    bool fullscreenAppPresent_ = false;
};

} // namespace tav
