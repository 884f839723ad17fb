// The click-outside rule through the coordinators: which gestures slide the pads out, and when the
// monitor is deaf.
#include "AppFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using Kind = GlobalPointerMonitor::Kind;

namespace {

struct ClickOutside : testing::Test, CoordinatorsFixture {
    std::shared_ptr<FakePad> pad;
    void SetUp() override {
        pad = addPad("a", "A");
        coordinators.slides.showWorkspace("A");
        scheduler.advance(1); // notes cleared, pause over
        log.clear();
    }
    bool slidOut() const { return prefs.globalPrefs().mainState == PadState::Minimized; }
    void click(std::uint32_t at = 5000) {
        pointer.send(Kind::LeftMouseDown, at);
        pointer.send(Kind::LeftMouseUp, at + 100);
    }
};

TEST_F(ClickOutside, AClickSlidesOutTwentyMillisecondsAfterTheRelease) {
    click();
    scheduler.advance(0.019);
    EXPECT_FALSE(slidOut());
    scheduler.advance(0.002);
    EXPECT_TRUE(slidOut());
    EXPECT_FALSE(monitor.isInstalled());
    EXPECT_FALSE(monitor.hasLoseFocusTimer());
}

TEST_F(ClickOutside, WithAutoSlideOutOffTheTimerFiresAndNothingHappens) {
    prefs.setAutoSlideOut(false);
    click();
    scheduler.advance(0.1);
    EXPECT_FALSE(slidOut());
    EXPECT_TRUE(monitor.hasLoseFocusTimer()) << "the fired timer stays in its field";
    coordinators.slides.monitor().cancelLoseFocusAction();
    EXPECT_FALSE(monitor.hasLoseFocusTimer());
}

struct GestureCase {
    const char* name;
    std::uint32_t dragAfterMs; // 0: no drag event
    double dx, dy;
    bool slides;
};

struct Gestures : ClickOutside, testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, DragsNeverSlideOut) {
    const auto c = GetParam();
    pointer.send(Kind::LeftMouseDown, 5000, 10, 10);
    if (c.dragAfterMs) pointer.send(Kind::LeftMouseDragged, 5000 + c.dragAfterMs, 10 + c.dx, 10 + c.dy);
    pointer.send(Kind::LeftMouseUp, 5000 + c.dragAfterMs + 2000, 10 + c.dx, 10 + c.dy);
    scheduler.advance(0.05);
    EXPECT_EQ(slidOut(), c.slides) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Gestures,
    testing::Values(GestureCase{"long press", 0, 0, 0, true}, GestureCase{"jitter 1.49", 100, 1.49, -1.49, true},
                    GestureCase{"moved 1.5 x", 100, 1.5, 0, false}, GestureCase{"moved 1.5 y", 100, 0, -1.5, false},
                    GestureCase{"still at 0.74 s", 740, 0, 0, true}, GestureCase{"still at 0.75 s", 750, 0, 0, false}));

TEST_F(ClickOutside, AMouseUpWithoutPressDoesNothing) {
    pointer.send(Kind::LeftMouseUp, 5000);
    scheduler.advance(0.05);
    EXPECT_FALSE(slidOut());
}

TEST_F(ClickOutside, ASheetOnTheMainPadMakesClicksIgnored) {
    pad->sheet_ = true;
    click();
    scheduler.advance(0.05);
    EXPECT_FALSE(slidOut());
}

TEST_F(ClickOutside, NoMainPadForTheFocusedWorkspaceIgnoresClicks) {
    prefs.setCurrFocusedWorkspace("gone");
    click();
    scheduler.advance(0.05);
    EXPECT_FALSE(slidOut());
}

struct PauseCase {
    const char* name;
    std::function<void(Coordinators&)> before;
    double waitSeconds;
    bool slides;
};

struct PauseWindows : ClickOutside, testing::WithParamInterface<PauseCase> {};

TEST_P(PauseWindows, ClicksCountOnlyOutsidePauses) {
    const auto c = GetParam();
    c.before(coordinators);
    scheduler.advance(c.waitSeconds);
    click();
    scheduler.advance(0.05);
    EXPECT_EQ(slidOut(), c.slides) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PauseWindows,
    testing::Values(
        PauseCase{"switching while in pauses 0.5 s", [](Coordinators& c) { c.slides.showWorkspace("A"); }, 0.49, false},
        PauseCase{"and then listens", [](Coordinators& c) { c.slides.showWorkspace("A"); }, 0.51, true},
        PauseCase{"paused until resumed", [](Coordinators& c) { c.slides.monitor().pause(-1); }, 100, false},
        PauseCase{"pause 0 also holds", [](Coordinators& c) { c.slides.monitor().pause(0); }, 100, false},
        PauseCase{"timed pause ends", [](Coordinators& c) { c.slides.monitor().pause(10); }, 10.01, true},
        PauseCase{"resume now",
                  [](Coordinators& c) {
                      c.slides.monitor().pause(-1);
                      c.slides.monitor().resume(0);
                  },
                  0, true},
        PauseCase{"delayed resume ends a later pause",
                  [](Coordinators& c) {
                      c.slides.monitor().resume(0.5);
                      c.slides.monitor().pause(-1);
                  },
                  0.51, true},
        PauseCase{"delayed resume not yet due",
                  [](Coordinators& c) {
                      c.slides.monitor().resume(0.5);
                      c.slides.monitor().pause(-1);
                  },
                  0.49, false}));

TEST_F(ClickOutside, InstallingClearsAPauseAndSlideOutClearsIt) {
    coordinators.slides.monitor().pause(-1);
    coordinators.slides.slideOut();
    EXPECT_FALSE(monitor.isPaused());
    coordinators.slides.monitor().pause(-1);
    coordinators.slides.monitor().start();
    EXPECT_FALSE(monitor.isPaused());
    coordinators.slides.monitor().pause(-1);
    coordinators.slides.monitor().start(); // already installed: the pause holds
    EXPECT_TRUE(monitor.isPaused());
}

TEST_F(ClickOutside, ANewClickReplacesThePendingAction) {
    click(5000);
    click(5050);
    scheduler.advance(0.021);
    EXPECT_TRUE(slidOut());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.slide"), 1);
}

} // namespace
