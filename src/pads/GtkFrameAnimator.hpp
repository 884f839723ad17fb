#pragma once
// Animations on a window's frame clock: one step per frame. A window that is not mapped gets no frame
// ticks (a slide-in starts off screen), so until it maps the steps come from a ~16 ms timer.
#include "pads/FrameAnimator.hpp"

#include <gtkmm/widget.h>

#include <vector>

namespace tav {

class GtkFrameAnimator final : public FrameAnimator {
  public:
    explicit GtkFrameAnimator(Gtk::Widget& window) : window_(window) {}
    std::shared_ptr<FrameAnimation> animate(double seconds, TimingFunction curve, std::function<void(double)> step,
                                            std::function<void(bool)> completion) override;

    // Frame-clock ticks that moved a frame, and the longest step, for measuring slides.
    struct Stats {
        int clockTicks = 0;
        int timerTicks = 0;
        double firstStepMs = 0;
        std::vector<double> laterStepsMs;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

  private:
    Gtk::Widget& window_;
    Stats stats_;
};

} // namespace tav
