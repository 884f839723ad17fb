#pragma once
// Drives an Animator from each target widget's GTK frame clock. Frame clocks tick only for mapped widgets,
// so an unmap lands the widget's animations on their end values and a destroy abandons them; their
// completions then run from the main loop, never inside GTK's signal emission.
#include "controls/Animator.hpp"

#include <map>

namespace tav {

class GtkAnimationClock final : public AnimationClock {
  public:
    void attach(Animator& animator) { animator_ = &animator; }
    double now() const override;
    void wantFrames(const void* target, bool wanted) override;

  private:
    struct Watch {
        unsigned tickId = 0;
        unsigned long unmapId = 0;
        unsigned long destroyId = 0;
    };
    void release(const void* target);
    void settle(const void* target, bool destroyed);

    Animator* animator_ = nullptr;
    std::map<const void*, Watch> watches_;
};

} // namespace tav
