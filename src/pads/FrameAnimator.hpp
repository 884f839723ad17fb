#pragma once
// Drives one animation on a surface: a step per frame with the eased progress, then one completion.
#include "controls/TimingFunction.hpp"

#include <functional>
#include <memory>

namespace tav {

class FrameAnimation {
  public:
    virtual ~FrameAnimation() = default;
    // Stops the steps; the completion still runs, once, with finished = false.
    virtual void supersede() = 0;
    virtual bool isRunning() const = 0;
};

class FrameAnimator {
  public:
    virtual ~FrameAnimator() = default;
    // `step` gets eased progress in (0, 1], the last call exactly 1 unless superseded.
    virtual std::shared_ptr<FrameAnimation> animate(double seconds, TimingFunction curve,
                                                    std::function<void(double)> step,
                                                    std::function<void(bool finished)> completion) = 0;
};

} // namespace tav
