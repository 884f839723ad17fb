/*
 * Runs value animations keyed by target and property, driven by tick() for one target at a time.
 * animate() registers an animation and asks the clock for frames; each tick passes an interpolated
 * value to the apply callback until the duration is over. Every way of ending goes through
 * remove(), which marks the shared state inactive and hands back the completion for the caller to
 * run or pass on. Frames are released once a target has no animation left.
 */
#include "controls/Animator.hpp"

#include <algorithm>

namespace tav {

void AnimationHandle::cancel() {
    if (!isActive()) return;
    // Set before the animator is told, so that remove() discards the completion. The life token is
    // checked because a handle may outlive its animator.
    state_->dropCompletion = true;
    if (animator_ && !animatorAlive_.ended()) animator_->cancel(state_);
}

// At most one animation matches, since animate() removes the running one before it adds another
// for the same pair.
std::shared_ptr<Animator::Animation> Animator::find(const void* target, const std::string& property) const {
    for (const auto& a : animations_)
        if (a->target == target && a->property == property) return a;
    return nullptr;
}

// Returns the completion instead of calling it, so callers can finish their bookkeeping before
// foreign code runs. The argument must not be a reference to the vector's own element, which the
// erase would shift or destroy.
std::function<void()> Animator::remove(const std::shared_ptr<Animation>& animation, bool finished) {
    std::erase(animations_, animation);
    animation->state->active = false;
    auto completion = std::move(animation->completion);
    animation->completion = nullptr;
    if (!completion || animation->state->dropCompletion) return {};
    return [completion = std::move(completion), finished] { completion(finished); };
}

void Animator::releaseFramesIfIdle(const void* target) {
    for (const auto& a : animations_)
        if (a->target == target) return;
    clock_.wantFrames(target, false);
}

AnimationHandle Animator::animate(const void* target, const std::string& property, AnimationValue from,
                                  AnimationValue to, double duration, const TimingFunction& timing, Apply apply,
                                  Completion completion) {
    std::function<void()> replaced;
    if (auto running = find(target, property)) replaced = remove(running, false);
    // The timing function is kept by address, so it must outlive the animation.
    auto animation = std::make_shared<Animation>(
        Animation{target, property, std::move(from), std::move(to), clock_.now(), duration, &timing, std::move(apply),
                  std::move(completion), std::make_shared<AnimationHandle::State>()});
    animations_.push_back(animation);
    AnimationHandle handle(animation->state);
    handle.animator_ = this;
    handle.animatorAlive_ = alive_.watch();
    clock_.wantFrames(target, true);
    // The start value is applied at once, not on the first frame. The replaced animation's
    // completion runs after that with false, when the new one is already registered.
    if (animation->apply) animation->apply(animation->from);
    if (replaced) replaced();
    return handle;
}

void Animator::stop(const void* target, const std::string& property) {
    auto running = find(target, property);
    if (!running) return;
    auto completion = remove(running, false);
    releaseFramesIfIdle(target);
    if (completion) completion();
}

void Animator::cancel(const std::shared_ptr<AnimationHandle::State>& state) {
    for (auto a : animations_) { // a copy: remove() erases the vector's element
        if (a->state != state) continue;
        const void* target = a->target;
        remove(a, false);
        releaseFramesIfIdle(target);
        return;
    }
}

bool Animator::isAnimating(const void* target, const std::string& property) const {
    return find(target, property) != nullptr;
}

std::optional<AnimationValue> Animator::targetValue(const void* target, const std::string& property) const {
    if (auto a = find(target, property)) return a->to;
    return std::nullopt;
}

void Animator::tick(const void* target) {
    const double now = clock_.now();
    // Callbacks may add or remove animations, so the loop runs over a copy whose shared pointers
    // keep removed entries alive.
    std::vector<std::shared_ptr<Animation>> due;
    for (const auto& a : animations_)
        if (a->target == target) due.push_back(a);
    std::vector<std::function<void()>> completions;
    for (const auto& a : due) {
        // An apply or completion earlier in this frame may have replaced it.
        if (!a->state->active) continue;
        // A duration of zero or less ends on its first tick, which also avoids dividing by zero.
        const double fraction = a->duration > 0 ? (now - a->start) / a->duration : 1.0;
        const bool done = fraction >= 1.0;
        AnimationValue value = a->to;
        if (!done) {
            const double progress = a->timing->value(fraction);
            // From 10 to 30 over 0.2 s, 0.05 s in gives fraction 0.25, and linear timing yields
            // 15. Components that `from` lacks take their target value at once.
            for (size_t i = 0; i < value.size() && i < a->from.size(); ++i)
                value[i] = a->from[i] + (a->to[i] - a->from[i]) * progress;
        }
        if (a->apply) a->apply(value);
        // The apply call may itself have stopped or replaced this animation, whose completion was
        // then dealt with there.
        if (done && a->state->active)
            if (auto c = remove(a, true)) completions.push_back(std::move(c));
    }
    // Frames are released before the completions run: one that starts a new animation on this
    // target asks for frames again, and a later release must not undo that.
    releaseFramesIfIdle(target);
    for (auto& c : completions)
        c();
}

// Jumps each animation to its end value and returns the completions, which will report true; the
// caller has to run them.
std::vector<std::function<void()>> Animator::finishTarget(const void* target) {
    std::vector<std::shared_ptr<Animation>> mine;
    for (const auto& a : animations_)
        if (a->target == target) mine.push_back(a);
    std::vector<std::function<void()>> completions;
    for (const auto& a : mine) {
        if (!a->state->active) continue;
        if (a->apply) a->apply(a->to);
        // Checked again because the apply call may have ended the animation.
        if (!a->state->active) continue;
        if (auto c = remove(a, true)) completions.push_back(std::move(c));
    }
    releaseFramesIfIdle(target);
    return completions;
}

// Ends the target's animations where they stand, with no final apply; the returned completions
// will report false and are left to the caller.
std::vector<std::function<void()>> Animator::abandonTarget(const void* target) {
    std::vector<std::shared_ptr<Animation>> mine;
    for (const auto& a : animations_)
        if (a->target == target) mine.push_back(a);
    std::vector<std::function<void()>> completions;
    for (const auto& a : mine)
        if (auto c = remove(a, false)) completions.push_back(std::move(c));
    releaseFramesIfIdle(target);
    return completions;
}

} // namespace tav
