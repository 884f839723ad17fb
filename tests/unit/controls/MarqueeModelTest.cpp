// The scrolling label's timing and wrapping on a hand-driven scheduler.
#include "controls/MarqueeModel.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

using namespace tav;
using tav::test::FakeScheduler;
using State = MarqueeModel::State;

namespace {

class MarqueeModelTest : public testing::Test {
  protected:
    FakeScheduler scheduler;
    // Declared after the scheduler it refers to, so it is built later and destroyed first.
    MarqueeModel model{scheduler};
    int redraws = 0;
    // Times in the tests are relative to this, so the scheduler's clock need not begin at zero.
    double start = 0;

    // Seconds after the start; a hair past the mark so ticks that fall due exactly on it have run.
    void advanceTo(double t) { scheduler.advance(start + t + 1e-6 - scheduler.now()); }

    void SetUp() override {
        start = scheduler.now();
        model.onRedraw = [this] { ++redraws; };
        // Without this the model would schedule nothing, as the unmapped tests show.
        model.setMapped(true);
    }
    void showWide() { model.setup("a text wider than the view", {100, 17}); }
};

TEST_F(MarqueeModelTest, WaitsTwoSecondsThenStepsEveryFourHundredths) {
    showWide();
    EXPECT_EQ(model.state(), State::waiting);
    advanceTo(1.99);
    EXPECT_EQ(model.point().x, 0);
    advanceTo(2.0);
    EXPECT_EQ(model.state(), State::scrolling);
    EXPECT_EQ(model.point().x, 0);
    advanceTo(2.04);
    EXPECT_EQ(model.point().x, -1);
    // 25 points a second, without drift.
    advanceTo(3.04);
    // 1.04 seconds of scrolling at 0.04 a step is 26 steps of one point each.
    EXPECT_EQ(model.point().x, -26);
}

TEST_F(MarqueeModelTest, TheCopyTakesOverAfterTheTextAndTheGap) {
    showWide();
    // The 100-point text is now wholly off to the left. With the gap of 20 its copy sits at -101 +
    // 120 = 19 and is the only one drawn. At -30 both are needed, the copy at 90.
    model.setPointX(-101);
    const auto at = model.drawPositions();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].x, 19);
    model.setPointX(-30);
    const auto both = model.drawPositions();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].x, 90);
}

TEST_F(MarqueeModelTest, AFullCycleIsTextWidthPlusSpacing) {
    showWide();
    // 120 steps of one point cover the text of 100 and the gap of 20, which brings the position
    // back to 0. Each step is drawn, as a view would do.
    for (int i = 1; i <= 120; ++i) {
        advanceTo(2.0 + 0.04 * i);
        model.drawPositions();
    }
    EXPECT_EQ(model.point().x, 0);
}

TEST_F(MarqueeModelTest, ATextThatFitsNeverSchedulesATimer) {
    // A text exactly as wide as the view counts as fitting. Half a point less makes it scroll,
    // without another setup.
    model.setLength(100);
    showWide();
    EXPECT_EQ(model.state(), State::standing);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    model.setLength(99.5);
    EXPECT_EQ(model.state(), State::waiting);
}

TEST_F(MarqueeModelTest, SpeedZeroStopsAtOnceAndReturnsLeftAfterTheDelay) {
    showWide();
    advanceTo(2.2);
    EXPECT_EQ(model.point().x, -5);
    // Set at 2.2, so the two-second delay ends at 4.2: the position still holds at 4.1 and is back
    // at 0 by 4.25.
    model.setSpeed(0);
    advanceTo(4.1);
    EXPECT_EQ(model.point().x, -5);
    advanceTo(4.25);
    EXPECT_EQ(model.point().x, 0);
    EXPECT_EQ(model.state(), State::standing);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(MarqueeModelTest, WithoutTheDelaySetupMovesAtOnce) {
    model.isDelayed = false;
    showWide();
    EXPECT_EQ(model.state(), State::scrolling);
    advanceTo(0.04);
    EXPECT_EQ(model.point().x, -1);
}

TEST_F(MarqueeModelTest, ARestartFromASettingKeepsThePosition) {
    model.isDelayed = false;
    showWide();
    advanceTo(0.4);
    // Ten steps have run by 0.4. Changing the delay restarts the timing but keeps -10, while a new
    // setup goes back to 0.
    model.setDelay(1);
    EXPECT_EQ(model.point().x, -10);
    showWide();
    EXPECT_EQ(model.point().x, 0);
}

TEST_F(MarqueeModelTest, AnUnmappedViewDoesNotTickAndResumesWhereItStood) {
    model.isDelayed = false;
    showWide();
    advanceTo(0.2);
    model.setMapped(false);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // Taken after unmapping, so a redraw caused by the unmapping itself doesn't count.
    const int drawn = redraws;
    advanceTo(5.2);
    EXPECT_EQ(model.point().x, -5);
    EXPECT_EQ(redraws, drawn);
    model.setMapped(true);
    // Only one more step, from -5 to -6: the five hidden seconds are not caught up.
    advanceTo(5.25);
    EXPECT_EQ(model.point().x, -6);
}

TEST_F(MarqueeModelTest, ATextSetWhileUnmappedWaitsForTheMap) {
    model.setMapped(false);
    showWide();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    model.setMapped(true);
    EXPECT_EQ(model.state(), State::waiting);
}

TEST_F(MarqueeModelTest, LayoutCentresTheTextVertically) {
    showWide();
    model.layout(31);
    // (31 - 17) / 2 = 7.
    EXPECT_EQ(model.point().y, 7);
}

} // namespace
