// The scrolling label in a real window under Xvfb, stepped by a hand-driven scheduler and read back from the
// screen.
#include "controls/ScrollingTextView.hpp"
#include "support/Drawing.hpp"
#include "support/FakeScheduler.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"

#include <gtest/gtest.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Size of the label, also used as its scroll length and as the area grabbed from the screen. The
// view runs on the fixture's FakeScheduler, so the tests advance its time by hand or count what it
// has pending. They call show() first, which stores the window's origin, and then setup() with a
// text. strip() waits for a drawing and returns the label's pixels, which the scrolling test
// compares before and after some ticks.
constexpr int kWidth = 120, kHeight = 30;

class ScrollingTextWindow : public testing::Test {
  protected:
    // Declared before the view, which is built on it, and therefore destroyed after it.
    FakeScheduler scheduler;
    Gtk::Window window;
    Gtk::Fixed fixed;
    ScrollingTextView view{scheduler};
    Point origin;

    void SetUp() override {
        window.set_decorated(false);
        window.move(200, 150);
        window.set_default_size(200, 80);
        window.add(fixed);
        view.set_size_request(kWidth, kHeight);
        view.textColor = Rgba::black();
        // No waiting period first, so the first tick already moves the text and ticks equal
        // pixels.
        view.setIsDelayed(false);
        view.setLength(kWidth);
        fixed.put(view, 10, 10);
    }
    void show() {
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return window.get_mapped(); }));
        ASSERT_TRUE(waitForDrawing(GTK_WIDGET(view.gobj())));
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        origin = {double(x), double(y)};
    }
    std::vector<Rgb> strip() {
        EXPECT_TRUE(waitForDrawing(GTK_WIDGET(view.gobj())));
        return screenArea(int(origin.x) + 10, int(origin.y) + 10, kWidth, kHeight);
    }
};

TEST_F(ScrollingTextWindow, NTicksMoveTheTextNPixelsLeft) {
    show();
    view.setup("Wide text, 0123456789, wider than the label");
    const auto before = strip();
    ASSERT_EQ(before.size(), size_t(kWidth * kHeight));
    const int n = 7;
    // Seven ticks of 0.04 s make 0.28 s; the tiny extra keeps rounding from leaving the last tick
    // just out of reach.
    scheduler.advance(0.04 * n + 1e-6);
    ASSERT_EQ(view.model().point().x, -n);
    const auto after = strip();
    int dark = 0, differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x + n < kWidth; ++x) {
            // After seven steps, column x shows what column x + 7 showed before. The loop ends at
            // x = 112, since the last seven columns hold newly revealed text.
            const Rgb a = after[y * kWidth + x], b = before[y * kWidth + x + n];
            if (b.r < 100) ++dark;
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_GT(dark, 50); // there is text to compare
    EXPECT_EQ(differing, 0);
}

TEST_F(ScrollingTextWindow, ATextThatFitsStandsStillWithNothingScheduled) {
    show();
    view.setup("Short");
    // A text that needs no scrolling must not keep a timer running.
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_EQ(view.model().state(), MarqueeModel::State::standing);
}

TEST_F(ScrollingTextWindow, AHiddenLabelSchedulesNothing) {
    show();
    view.setup("Wide text, 0123456789, wider than the label");
    EXPECT_EQ(scheduler.pendingCount(), 1);
    view.hide();
    // Hiding drops the pending tick, and showing again schedules one, not two.
    EXPECT_EQ(scheduler.pendingCount(), 0);
    view.show();
    EXPECT_EQ(scheduler.pendingCount(), 1);
}

} // namespace
