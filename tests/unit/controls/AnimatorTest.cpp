// The timing curves, and the Animator on a hand-driven clock: sampled values and exactly-once completions.
#include "controls/Animator.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace tav;

namespace {

// Checks five timing curves at sampled points, then runs the Animator on a clock that moves only
// when a test sets it. The fade helper starts an alpha animation whose callbacks append to two
// lists, advanceTo sets the time and ticks the target, and the tests compare the lists with what
// should have arrived by then. An animation is identified by its target's address together with a
// key, and starting another under the same pair replaces the running one. The clock also notes
// whether frames are still wanted for a target, which shows that finished work stops asking for
// them.
struct CurveCase {
    const char* name;
    // Held by reference, so the object a timing function returns has to outlive the test case.
    const TimingFunction& curve;
    double at25, at50, at75;
};

class Curves : public testing::TestWithParam<CurveCase> {};

// The ends must be exact, and input outside 0 to 1 is clamped: -0.5 gives 0 and 3 gives 1. The
// samples between are rounded to six decimals, hence the tolerance.
TEST_P(Curves, SampleLikeTheStandardCurves) {
    const auto& c = GetParam();
    EXPECT_EQ(c.curve.value(0), 0);
    EXPECT_EQ(c.curve.value(1), 1);
    EXPECT_NEAR(c.curve.value(0.25), c.at25, 1e-5);
    EXPECT_NEAR(c.curve.value(0.5), c.at50, 1e-5);
    EXPECT_NEAR(c.curve.value(0.75), c.at75, 1e-5);
    EXPECT_EQ(c.curve.value(-0.5), 0);
    EXPECT_EQ(c.curve.value(3), 1);
}

// EaseOut is EaseIn turned around: 1 - 0.093465 at a quarter gives 0.906535 at three quarters.
// EaseInEaseOut mirrors itself, so its middle is exactly 0.5.
INSTANTIATE_TEST_SUITE_P(TimingFunction, Curves,
                         testing::Values(CurveCase{"Default", timingDefault(), 0.408511, 0.802403, 0.960459},
                                         CurveCase{"EaseIn", timingEaseIn(), 0.093465, 0.315357, 0.621862},
                                         CurveCase{"EaseOut", timingEaseOut(), 0.378138, 0.684643, 0.906535},
                                         CurveCase{"EaseInEaseOut", timingEaseInEaseOut(), 0.129162, 0.5, 0.870838},
                                         CurveCase{"Linear", timingLinear(), 0.25, 0.5, 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

class FakeClock final : public AnimationClock {
  public:
    // Starts away from zero, so the animator has to work with time elapsed since the start.
    double time = 100;
    // The last request for each target. Reading an unknown target through operator[] adds it as
    // false.
    std::map<const void*, bool> frames;
    double now() const override { return time; }
    void wantFrames(const void* target, bool wanted) override { frames[target] = wanted; }
};

class AnimatorTest : public testing::Test {
  protected:
    FakeClock clock;
    // Built from the clock, so it must be declared after it; members are destroyed in reverse
    // order, which keeps the clock alive longer.
    Animator animator{clock};
    int window = 0; // any address serves as a target
    std::vector<double> applied;
    std::vector<bool> completions;

    AnimationHandle fade(double from, double to, double duration = 0.25) {
        return animator.animate(
            &window, "alpha", {from}, {to}, duration, timingDefault(),
            [this](const AnimationValue& v) { applied.push_back(v[0]); },
            [this](bool finished) { completions.push_back(finished); });
    }
    // Seconds count from the clock's starting time of 100, not from the previous call.
    void advanceTo(double seconds) {
        clock.time = 100 + seconds;
        animator.tick(&window);
    }
};

// Halfway through the 0.25 seconds the curve stands at 0.802403, so a fade from 1 to 0 has reached
// 0.197597.
TEST_F(AnimatorTest, FadeSamplesTheDefaultCurveAndCompletesOnce) {
    fade(1, 0);
    EXPECT_TRUE(clock.frames[&window]);
    advanceTo(0.125);
    advanceTo(0.25);
    advanceTo(0.5);
    ASSERT_EQ(applied.size(), 3u); // the start value, the middle, the end; nothing after the end
    EXPECT_EQ(applied[0], 1);
    EXPECT_NEAR(applied[1], 1 - 0.802403, 1e-5);
    EXPECT_EQ(applied[2], 0);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(clock.frames[&window]);
    EXPECT_FALSE(animator.isAnimating(&window, "alpha"));
}

TEST_F(AnimatorTest, SupersededAnimationCompletesOnceUnfinished) {
    fade(1, 0);
    advanceTo(0.1);
    animator.animate(
        &window, "alpha", {0.4}, {1}, 0.25, timingLinear(),
        [this](const AnimationValue& v) { applied.push_back(v[0]); }, [this](bool f) { completions.push_back(f); });
    // The replaced animation reports false from within animate, before any further tick.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(animator.targetValue(&window, "alpha"), AnimationValue{1});
    advanceTo(0.1 + 0.125);
    // The new animation began at 0.1, so at 0.225 it is halfway: 0.4 + 0.6 * 0.5 = 0.7.
    EXPECT_NEAR(applied.back(), 0.7, 1e-9);
    advanceTo(1);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
}

// Stopping leaves the last applied value in place instead of jumping to the end, and reports false
// at once.
TEST_F(AnimatorTest, StopEndsWhereItIsAndCompletesOnce) {
    fade(1, 0);
    advanceTo(0.1);
    const auto appliedBefore = applied.size();
    animator.stop(&window, "alpha");
    EXPECT_EQ(completions, std::vector<bool>{false});
    advanceTo(0.3);
    EXPECT_EQ(applied.size(), appliedBefore);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_FALSE(clock.frames[&window]);
    animator.stop(&window, "alpha"); // nothing running: harmless
    EXPECT_EQ(completions.size(), 1u);
}

// Unlike stop, cancelling reports nothing at all, and a second cancel has no effect either.
TEST_F(AnimatorTest, CancelledHandleDropsTheCompletion) {
    auto handle = fade(1, 0);
    advanceTo(0.1);
    handle.cancel();
    EXPECT_FALSE(handle.isActive());
    advanceTo(0.3);
    EXPECT_TRUE(completions.empty());
    handle.cancel();
    EXPECT_TRUE(completions.empty());
}

// A handle may outlive its animator: cancelling it then reaches nothing, neither the clock the animator used nor
// the animation's callbacks.
TEST(Animator, AHandleCancelledAfterItsAnimatorIsGoneReachesNothing) {
    FakeClock clock;
    int target = 0, applied = 0, completions = 0;
    AnimationHandle handle;
    {
        Animator animator(clock);
        handle = animator.animate(
            &target, "alpha", {0}, {1}, 1, timingLinear(), [&](const AnimationValue&) { ++applied; },
            [&](bool) { ++completions; });
    }
    // Emptied so that a call reaching the clock from cancel would show up as a new entry.
    clock.frames.clear();
    handle.cancel();
    EXPECT_TRUE(clock.frames.empty());
    EXPECT_EQ(applied, 1) << "the start value only";
    EXPECT_EQ(completions, 0);
}

// Both calls hand the completions back for the caller to run. finishTarget applies the end value
// and reports true; abandonTarget applies nothing beyond the start value and reports false.
TEST_F(AnimatorTest, PutAwayTargetLandsOnTheEndGoneTargetAppliesNothing) {
    fade(1, 0);
    for (auto& c : animator.finishTarget(&window))
        c();
    EXPECT_EQ(applied.back(), 0);
    EXPECT_EQ(completions, std::vector<bool>{true});

    applied.clear();
    fade(0, 1);
    auto pending = animator.abandonTarget(&window);
    EXPECT_EQ(applied, std::vector<double>{0});
    EXPECT_TRUE(completions.size() == 1) << "completions wait for the caller";
    for (auto& c : pending)
        c();
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
    // A later tick must not run the completions again.
    advanceTo(1);
    EXPECT_EQ(completions.size(), 2u);
}

// The start value is still applied first; the end value and the completion wait for a tick, even
// one at the same time.
TEST_F(AnimatorTest, ZeroDurationLandsAtTheNextFrame) {
    fade(0.5, 1, 0);
    advanceTo(0);
    EXPECT_EQ(applied, (std::vector<double>{0.5, 1}));
    EXPECT_EQ(completions, std::vector<bool>{true});
}

// The completion runs during the tick and starts the same key again, so clearing the finished
// animation must not take the new one with it. The second run begins at 0.25 and therefore ends at
// 0.5.
TEST_F(AnimatorTest, CompletionMayStartTheNextAnimationOfTheSameKey) {
    int chained = 0;
    animator.animate(&window, "alpha", {1}, {0}, 0.25, timingLinear(), nullptr, [&](bool) {
        animator.animate(&window, "alpha", {0}, {1}, 0.25, timingLinear(), nullptr, [&](bool f) { chained += f; });
    });
    advanceTo(0.25);
    EXPECT_TRUE(animator.isAnimating(&window, "alpha"));
    EXPECT_TRUE(clock.frames[&window]);
    advanceTo(0.5);
    EXPECT_EQ(chained, 1);
    EXPECT_FALSE(clock.frames[&window]);
}

TEST_F(AnimatorTest, KeysOfOneTargetRunIndependently) {
    std::vector<double> frame;
    animator.animate(&window, "frame", {0, 0, 100, 100}, {100, 50, 100, 100}, 0.5, timingLinear(),
                     [&](const AnimationValue& v) { frame = v; });
    fade(1, 0);
    advanceTo(0.25);
    // Half of 0.5 seconds has passed, so the origin is halfway to {100, 50}. The fade, with its
    // 0.25 seconds, ends in the same tick.
    EXPECT_EQ(frame, (std::vector<double>{50, 25, 100, 100}));
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(clock.frames[&window]) << "the frame animation still runs";
}

} // namespace
