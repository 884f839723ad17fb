// The popup's fade-out rules over a recording window on a hand-driven animation clock.
#include "ui/PopupWindowController.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tav;

namespace {

// Time stands still until a test moves it, and a request for frames does nothing, so an animation
// goes forward only when a test calls tick.
class FakeClock final : public AnimationClock {
  public:
    double time = 10;
    double now() const override { return time; }
    void wantFrames(const void*, bool) override {}
};

class RecordingWindow final : public FadableWindow {
  public:
    // Starts below full so that a test can see the fade set the alpha to 1 before lowering it.
    double currentAlpha = 0.6;
    std::vector<std::string> dismissed;
    const void* animationTarget() const override { return this; }
    bool exists() const override { return true; }
    double alpha() const override { return currentAlpha; }
    void setAlpha(double a) override { currentAlpha = a; }
    Rect frame() const override { return {}; }
    void setFrame(const Rect&) override {}
    void present(PresentationFunction) override {}
    void dismiss(CloseFunction how) override {
        // A dismissal with the function none isn't counted; orderOut is recorded as "hide", so a
        // close of another kind would show as "other".
        if (how != CloseFunction::none) dismissed.push_back(how == CloseFunction::orderOut ? "hide" : "other");
    }
};

class PopupWindowControllerTest : public testing::Test {
  protected:
    FakeClock clock;
    Animator animator{clock};
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
    int fadeOuts = 0;
    PopupWindowController controller{window, animator, [this](PopupWindowController& c) {
                                         // Counted before the check below, which compares with
                                         // earlier fades only: at the first report no dismissal is
                                         // recorded, at the second there is one.
                                         ++fadeOuts;
                                         // The state is back to normal by the time the fade-out is
                                         // reported, so the callback sees a controller that is
                                         // ready for the next fade.
                                         EXPECT_EQ(c.state, PopupWindowState::normal);
                                         // Reported before the window closes.
                                         EXPECT_EQ(window->dismissed.size(), size_t(fadeOuts - 1));
                                     }};

    // The clock must move before the tick, since the animator reads the time from it when it works
    // out the frame.
    void advance(double seconds) {
        clock.time += seconds;
        animator.tick(window.get());
    }
};

struct EventCase {
    const char* name;
    const char* events; // e Escape, k loss of key status, f direct fade-out, t 0.11 s passing
    int fadeOuts;
    PopupWindowState state;
};

class PopupWindowEventsTest : public PopupWindowControllerTest, public testing::WithParamInterface<EventCase> {};

// Plays the letters in order on one controller. The dismissals must equal the reported fade-outs,
// so a fade that reports but leaves the window open fails too.
TEST_P(PopupWindowEventsTest, OneFadeAtATime) {
    const auto& c = GetParam();
    for (const char* e = c.events; *e; ++e) {
        if (*e == 'e') controller.cancelOperation();
        if (*e == 'k') controller.windowDidResignKey();
        if (*e == 'f') controller.fadeOut();
        if (*e == 't') advance(0.11);
    }
    EXPECT_EQ(fadeOuts, c.fadeOuts);
    EXPECT_EQ(controller.state, c.state);
    EXPECT_EQ(window->dismissed.size(), size_t(c.fadeOuts));
}

// Each t is 0.11 s and the fade lasts 0.3 s: two give 0.22 s, still fading, and three give 0.33 s,
// past the end. The last row runs two whole fades and so expects two reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupWindowEventsTest,
    testing::Values(EventCase{"escapeTwiceFadesOnce", "eettt", 1, PopupWindowState::normal},
                    EventCase{"keyLossDuringTheFadeStartsNothing", "etkttt", 1, PopupWindowState::normal},
                    EventCase{"directFadeOutDuringTheFadeIsIgnored", "ftfttt", 1, PopupWindowState::normal},
                    EventCase{"stillFadingBeforeThreeTenths", "ett", 0, PopupWindowState::fadingOut},
                    // Back to normal after the fade, so the next Escape fades again.
                    EventCase{"escapeAfterTheFadeFadesAgain", "ettteettt", 2, PopupWindowState::normal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupWindowControllerTest, TheFadeStartsFromFullAlphaAndEndsTransparent) {
    controller.cancelOperation();
    // The alpha jumps from 0.6 to 1 as the fade starts, before any tick.
    EXPECT_EQ(window->currentAlpha, 1.0);
    advance(0.15);
    EXPECT_GT(window->currentAlpha, 0.0);
    EXPECT_LT(window->currentAlpha, 1.0);
    // The total is now 0.31 s, just past the end. The first step, at 0.15 s, fell in the middle,
    // where the alpha lies strictly between 0 and 1.
    advance(0.16);
    EXPECT_EQ(window->currentAlpha, 0.0);
    EXPECT_EQ(window->dismissed, std::vector<std::string>{"hide"});
}

TEST(PopupWindowControllerLifetime, AControllerGoneDuringTheFadeIsNeverCalledBack) {
    FakeClock clock;
    Animator animator{clock};
    auto window = std::make_shared<RecordingWindow>();
    int fadeOuts = 0;
    {
        PopupWindowController controller(window, animator, [&](PopupWindowController&) { ++fadeOuts; });
        // The fade is under way when the block ends and destroys the controller, while the window,
        // the clock and the animator live on.
        controller.cancelOperation();
    }
    // One second is longer than the whole fade, so an animation that had outlived its controller
    // would finish on this tick, raise the count and dismiss the window.
    clock.time += 1;
    animator.tick(window.get());
    EXPECT_EQ(fadeOuts, 0);
    EXPECT_TRUE(window->dismissed.empty());
}

} // namespace
