#pragma once
// Property animations keyed by (target, property). A clock seam supplies the time and per-target frames: the
// GTK frame clock in the program, a hand-driven clock in tests.
//
// Every completion runs exactly once: with true when the animation reached its end (or its target was put
// away, which jumps to the end), with false when a new animation of the same key or a stop() replaced it, or
// its target went away. Only AnimationHandle::cancel() drops a completion, for owners that take over.
#include "controls/TimingFunction.hpp"
#include "platform/LifeToken.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

using AnimationValue = std::vector<double>;

class AnimationClock {
  public:
    virtual ~AnimationClock() = default;
    // Monotonic seconds.
    virtual double now() const = 0;
    // The animator wants Animator::tick(target) every frame while true.
    virtual void wantFrames(const void* target, bool wanted) = 0;
};

class AnimationHandle {
  public:
    struct State {
        bool active = true;
        bool dropCompletion = false;
    };
    AnimationHandle() = default;
    explicit AnimationHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    bool isActive() const { return state_ && state_->active; }
    // Stops where it is and drops the completion.
    void cancel();

  private:
    friend class Animator;
    std::shared_ptr<State> state_;
    class Animator* animator_ = nullptr;
    LifeToken::Watch animatorAlive_; // a handle may outlive its animator
};

class Animator {
  public:
    using Apply = std::function<void(const AnimationValue&)>;
    using Completion = std::function<void(bool finished)>;

    // On the GTK frame clock; targets are GtkWidget pointers.
    static Animator& shared();

    explicit Animator(AnimationClock& clock) : clock_(clock) {}
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Applies `from` at once; a duration of 0 or less lands on `to` at the next frame.
    AnimationHandle animate(const void* target, const std::string& property, AnimationValue from, AnimationValue to,
                            double duration, const TimingFunction& timing, Apply apply, Completion completion = {});
    // For a set without animation: the running animation of the key ends where it is.
    void stop(const void* target, const std::string& property);

    bool isAnimating(const void* target, const std::string& property) const;
    std::optional<AnimationValue> targetValue(const void* target, const std::string& property) const;

    void tick(const void* target);
    // The target stopped showing: every animation of it lands on its end value. Returns the completions
    // (finished) for the caller to run once it is safe.
    std::vector<std::function<void()>> finishTarget(const void* target);
    // The target is gone: nothing more is applied. Returns the completions (not finished).
    std::vector<std::function<void()>> abandonTarget(const void* target);

  private:
    friend class AnimationHandle;
    struct Animation {
        const void* target;
        std::string property;
        AnimationValue from, to;
        double start, duration;
        const TimingFunction* timing;
        Apply apply;
        Completion completion;
        std::shared_ptr<AnimationHandle::State> state;
    };

    std::shared_ptr<Animation> find(const void* target, const std::string& property) const;
    std::function<void()> remove(const std::shared_ptr<Animation>& animation, bool finished);
    void releaseFramesIfIdle(const void* target);
    void cancel(const std::shared_ptr<AnimationHandle::State>& state);

    AnimationClock& clock_;
    std::vector<std::shared_ptr<Animation>> animations_;
    LifeToken alive_;
};

} // namespace tav
