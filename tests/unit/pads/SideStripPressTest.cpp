// The side strip's press machine against a hand-driven clock.
#include "pads/SideStripPress.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tav;

namespace {

struct SideStripPressTest : testing::Test {
    test::FakeScheduler scheduler;
    // Declared after the scheduler because members are built in order and the press takes the
    // scheduler in its constructor.
    SideStripPress press{scheduler};
    std::vector<std::string> log;
    bool menuShown = false;

    void SetUp() override {
        // Both ways to the menu end in one callback; the flag tells them apart in the log, true
        // for a right or control click and false for a held press.
        press.onShowMenu = [this](bool right) { log.push_back(right ? "menu right" : "menu long"); };
        press.onCancelPress = [this] { log.push_back("cancel press"); };
        press.isMenuShown = [this] { return menuShown; };
    }
};

TEST_F(SideStripPressTest, HoldingStillOpensTheMenuAfterHalfASecond) {
    press.leftPress(false);
    scheduler.advance(0.49);
    EXPECT_TRUE(log.empty());
    scheduler.advance(0.02);
    // The order counts: the press is cancelled before the menu opens.
    EXPECT_EQ(log, (std::vector<std::string>{"cancel press", "menu long"}));
    EXPECT_FALSE(press.isTimerPending());
}

TEST_F(SideStripPressTest, ADragOrAnEarlyReleaseNeverOpensTheMenu) {
    press.leftPress(false);
    scheduler.advance(0.2);
    press.dragStarted();
    // 1.2 s have now passed since the press, well over the half second, so only the drag can have
    // stopped the timer.
    scheduler.advance(1);
    press.leftPress(false);
    EXPECT_TRUE(press.release());
    scheduler.advance(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SideStripPressTest, ControlClickAndRightClickOpenAtOnce) {
    press.leftPress(true);
    press.rightPress();
    EXPECT_EQ(log, (std::vector<std::string>{"menu right", "menu right"}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(SideStripPressTest, ReleaseWhileTheMenuIsUpIsIgnored) {
    press.leftPress(false);
    menuShown = true;
    // A refused release does not use up the press: once the menu is down, the same press can still
    // be released and gives true.
    EXPECT_FALSE(press.release());
    menuShown = false;
    EXPECT_TRUE(press.release());
}

TEST_F(SideStripPressTest, ASecondPressRestartsTheTimer) {
    press.leftPress(false);
    scheduler.advance(0.4);
    press.leftPress(false);
    scheduler.advance(0.4);
    EXPECT_TRUE(log.empty());
    // 0.9 s after the first press but 0.5 s after the second, so the time counts from the second.
    // Two entries mean the menu opened once: the cancel and the menu.
    scheduler.advance(0.1);
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
