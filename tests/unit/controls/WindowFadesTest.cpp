// Fades and shake over a recording window on a hand-driven animation clock.
#include "controls/WindowFades.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Runs fadeOut, fadeIn and shake through a real Animator whose time is a plain field, over a
// window that records what is done to it. Nothing moves by itself: a test sets the time and ticks
// the animator, usually through advanceTo. The window logs frame changes, presents and dismissals
// together with the alpha at that moment, so the order of steps can be read from one list. Alpha
// changes alone are not logged, which keeps single animation frames out of the list.
class FakeClock final : public AnimationClock {
  public:
    // Starting at 50 rather than 0 means a fade has to measure from its own start; taking now()
    // for elapsed time would finish it on the first tick.
    double time = 50;
    double now() const override { return time; }
    void wantFrames(const void*, bool) override {}
};

class RecordingWindow final : public FadableWindow {
  public:
    // Borrowed from the fixture, which declares the log before the window, so the log is destroyed
    // after it.
    std::vector<std::string>* log;
    bool alive = true;
    double currentAlpha = 1;
    Rect currentFrame{10, 20, 300, 400};
    bool shown = false;

    explicit RecordingWindow(std::vector<std::string>* l) : log(l) {}
    // The animator finds a window's animations by this address, so tick must be given the same
    // pointer.
    const void* animationTarget() const override { return this; }
    bool exists() const override { return alive; }
    double alpha() const override { return currentAlpha; }
    void setAlpha(double a) override { currentAlpha = a; }
    Rect frame() const override { return currentFrame; }
    void setFrame(const Rect& f) override {
        currentFrame = f;
        log->push_back("frame");
    }
    void present(PresentationFunction how) override {
        shown = true;
        log->push_back("present " + std::to_string(int(how)) + " alpha " + std::to_string(currentAlpha));
    }
    void dismiss(CloseFunction how) override {
        // Other ways of closing leave the flag alone, which lets a test see that the window was
        // not hidden.
        if (how == CloseFunction::orderOut) shown = false;
        log->push_back("dismiss " + std::to_string(int(how)) + " alpha " + std::to_string(currentAlpha));
    }
};

class WindowFadesTest : public testing::Test {
  protected:
    FakeClock clock;
    Animator animator{clock};
    std::vector<std::string> log;
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>(&log);

    // Seconds count from the clock's start at 50 and are absolute, not added up. A jump past the
    // end is a single tick that finishes the fade.
    void advanceTo(double seconds) {
        clock.time = 50 + seconds;
        animator.tick(window.get());
    }
    // Fades to 0 in 0.25 seconds and asks for alpha 1.0 to be restored afterwards. The completion
    // logs the alpha it finds, which shows whether the restore came before it.
    FadeHandle standardFadeOut(CloseFunction close = CloseFunction::orderOut) {
        return fadeOut(window, animator, 0.25, timingDefault(), 0, close, true, 1.0,
                       [this] { log.push_back("completion alpha " + std::to_string(window->currentAlpha)); });
    }
};

TEST_F(WindowFadesTest, FadeOutClosesThenRestoresAlphaThenCompletes) {
    standardFadeOut();
    advanceTo(0.125);
    // At half the time the default curve has already covered about 80 percent of the way, so alpha
    // is near 0.198 and not 0.5.
    EXPECT_NEAR(window->currentAlpha, 1 - 0.802403, 1e-5);
    EXPECT_TRUE(log.empty());
    advanceTo(0.25);
    // The dismissal must come while alpha is still 0; restoring first would flash the window at
    // full strength before it goes.
    EXPECT_EQ(log, (std::vector<std::string>{"dismiss 1 alpha 0.000000", "completion alpha 1.000000"}));
    EXPECT_EQ(window->currentAlpha, 1.0);
}

TEST_F(WindowFadesTest, CloseNoneWithRestoreStaysShownAtTheRestoredAlpha) {
    window->shown = true;
    standardFadeOut(CloseFunction::none);
    advanceTo(0.3);
    EXPECT_TRUE(window->shown);
    EXPECT_EQ(window->currentAlpha, 1.0);
}

TEST_F(WindowFadesTest, DestroyedWindowGetsNothingAfterTheFade) {
    standardFadeOut();
    advanceTo(0.1);
    // Once exists() answers false, neither the close step nor the completion may run.
    window->alive = false;
    advanceTo(0.3);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowFadesTest, FadeInCancelsARunningFadeOut) {
    window->shown = true;
    standardFadeOut();
    advanceTo(0.1);
    // Takes over the alpha animation. If the old fade's close step still ran, it would hide the
    // window just presented. The empty frames ask for no move, so the log has no frame entry.
    fadeIn(window, animator, 0, {}, {}, PresentationFunction::makeKeyAndOrderFront, 0.25, timingDefault(), 1);
    advanceTo(1);
    EXPECT_TRUE(window->shown);
    EXPECT_EQ(window->currentAlpha, 1.0);
    EXPECT_EQ(log, std::vector<std::string>{"present 1 alpha 0.000000"}) << "no close step, no completion";
}

TEST_F(WindowFadesTest, CancelledFadeOutDropsTheCloseStep) {
    auto handle = standardFadeOut();
    advanceTo(0.1);
    // Cancelling drops the remaining steps, unlike replacing the animation, which still runs them.
    handle.cancel();
    advanceTo(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(handle.isRunning());
}

TEST_F(WindowFadesTest, ReplacedFadeOutStillRunsItsStepsOnce) {
    standardFadeOut();
    advanceTo(0.1);
    // A new animation for the same window and the same "alpha" key replaces the fade. Its
    // dismissal and completion run at once, giving two entries, and must not run again later.
    animator.animate(window.get(), "alpha", {0.5}, {0.5}, 0.1, timingLinear(), nullptr);
    EXPECT_EQ(log.size(), 2u);
    advanceTo(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowFadesTest, FadeInSetsStartAlphaAndFrameBeforePresenting) {
    int completed = 0;
    fadeIn(window, animator, 0.2, {0, 0, 50, 60}, {}, PresentationFunction::orderFront, 0.5, timingLinear(), 0.8,
           [&] { ++completed; });
    // Frame and alpha are set first, so the window never appears at its old place or strength. The
    // linear fade from 0.2 to 0.8 then passes 0.5 at half time.
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "present 2 alpha 0.200000"}));
    advanceTo(0.25);
    EXPECT_NEAR(window->currentAlpha, 0.5, 1e-9);
    advanceTo(0.5);
    EXPECT_EQ(window->currentAlpha, 0.8);
    EXPECT_EQ(completed, 1);
    log.clear();
    fadeIn(window, animator, 0, {7, 7, 7, 7}, {7, 7, 7, 7}, PresentationFunction::makeKey, 0.25, timingDefault(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"present 0 alpha 0.000000"}) << "equal frames: no frame change";
}

TEST_F(WindowFadesTest, FadeInKeepsRunningWhenTheCallerDropsItsWindowObject) {
    const void* target = window.get();
    std::weak_ptr<RecordingWindow> watched = window;
    // The fixture's pointer is empty after the move, so advanceTo cannot be used here and the tick
    // goes through the address saved above.
    fadeIn(std::move(window), animator, 0, {}, {}, PresentationFunction::makeKey, 0.25, timingLinear(), 1);
    clock.time = 50.125;
    animator.tick(target);
    ASSERT_FALSE(watched.expired()) << "the running fade holds the window object";
    EXPECT_NEAR(watched.lock()->currentAlpha, 0.5, 1e-9);
    // The last frame sets the final alpha; the finished fade then lets the object go, so the frame is seen
    // through a window alive only for this read.
    double lastAlpha = -1;
    {
        auto held = watched.lock();
        clock.time = 50.25;
        animator.tick(target);
        lastAlpha = held->currentAlpha;
    }
    EXPECT_EQ(lastAlpha, 1.0);
    EXPECT_TRUE(watched.expired()) << "a finished fade keeps nothing alive";
}

struct ShakeCase {
    double fraction;
    double offset;
};

class ShakePath : public testing::TestWithParam<ShakeCase> {};

// With amount 20 the first leg climbs from 0 to 20, three legs swing the full 40 between 20 and
// -20, and the last returns to 0. At 0.3 the second leg is halfway, which gives 0; a fraction
// beyond 1 stays at 0.
TEST_P(ShakePath, FiveEqualLegs) { EXPECT_NEAR(shakeOffset(GetParam().fraction, 20), GetParam().offset, 1e-9); }

INSTANTIATE_TEST_SUITE_P(WindowFades, ShakePath,
                         testing::Values(ShakeCase{0, 0}, ShakeCase{0.1, 10}, ShakeCase{0.2, 20}, ShakeCase{0.3, 0},
                                         ShakeCase{0.4, -20}, ShakeCase{0.6, 20}, ShakeCase{0.8, -20},
                                         ShakeCase{0.9, -10}, ShakeCase{1, 0}, ShakeCase{2, 0}),
                         [](const auto& info) {
                             return "At" + std::to_string(int(info.param.fraction * 100)) + "Percent";
                         });

TEST_F(WindowFadesTest, ShakeMovesUpAndDownByTheAmountAndEndsAtTheStart) {
    // The factor 0.05 of the height 400 gives an amount of 20. Around the starting y of 20 the
    // window therefore swings between 40 and 0.
    shake(window, animator, 0.05, 1.0);
    const std::pair<double, double> samples[] = {{0.2, 40}, {0.4, 0}, {0.6, 40}, {0.8, 0}, {1.0, 20}};
    for (auto [t, y] : samples) {
        advanceTo(t);
        EXPECT_NEAR(window->currentFrame.y, y, 1e-9) << "at " << t;
    }
    EXPECT_EQ(window->currentFrame, (Rect{10, 20, 300, 400}));
}

} // namespace
