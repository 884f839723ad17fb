// The reorder stack under Xvfb with XTest drags: live reorder, one report at release, and children made
// visible again when the drag is cut short.
#include "controls/DraggingStackView.hpp"
#include "support/MainLoop.hpp"
#include "support/PointerAim.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

using namespace tav;
using namespace tav::test;

namespace {

// Three equal drawing areas sit in one stack, and real pointer input drags them while the main
// loop runs. Finished reorders are collected in reports through the stack's callback, so a test
// can compare the order during the drag with what is told at the end. Positions are taken from the
// window on the screen, so they hold only once SetUp has seen it shown, and are measured before a
// drag moves the views.
class StackWindow : public testing::Test {
  protected:
    Gtk::Window window;
    DraggingStackView stack;
    Gtk::DrawingArea a, b, c;
    XTestDriver input;
    // The dragged view with its index before the drag and after it.
    struct Report {
        Gtk::Widget* view;
        std::size_t from, to;
    };
    std::vector<Report> reports;

    void SetUp() override {
        window.set_decorated(false);
        window.move(300, 200);
        stack.set_spacing(3);
        for (auto* w : {&a, &b, &c}) {
            w->set_size_request(30, 30);
            // A drawing area does not ask for button events by itself; without this mask the press
            // and the drag would not be delivered to it.
            w->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_MOTION_MASK);
            stack.pack_start(*w, Gtk::PACK_SHRINK);
        }
        stack.onReorderFinish = [this](Gtk::Widget& v, std::size_t from, std::size_t to) {
            reports.push_back({&v, from, to});
        };
        window.add(stack);
        input.moveTo(0, 0); // outside, so the window sees the pointer come in
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return shownOnScreen(window); }, kWindowManagerTime));
    }

    // The allocation is relative to the toplevel's window, so that window's origin is added to
    // reach screen coordinates.
    Point centre(Gtk::Widget& w) {
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        const auto r = w.get_allocation();
        return {x + r.get_x() + r.get_width() / 2.0, y + r.get_y() + r.get_height() / 2.0};
    }

    // Moves down in steps of 3 with the main loop running between them, so the stack sees a drag
    // in progress. It stops at the last step not past toY and leaves the button held: the caller
    // releases it.
    void pressAndDrag(Point from, double toY) {
        input.moveTo(int(from.x), int(from.y));
        runFor(0.1);
        input.press(1);
        runFor(0.1);
        for (double y = from.y + 3; y <= toY; y += 3) {
            input.moveTo(int(from.x), int(y));
            runFor(0.02);
        }
        runFor(0.1);
    }
};

TEST_F(StackWindow, DraggingTheTopViewPastTheOthersReordersAndReportsOnce) {
    const Point pa = centre(a), pc = centre(c);
    // Views 30 high with 3 between them have centres 33 apart, so this asks for 76 down and the
    // last step lands at 75, past the centre of c.
    pressAndDrag(pa, pc.y + 10);
    ASSERT_TRUE(runUntil([&] {
        return stack.views() == std::vector<Gtk::Widget*>{&b, &c, &a};
    })) << "the dragged view went past the others";
    EXPECT_TRUE(stack.isReordering());
    // While held, the view keeps its place in the stack but is drawn fully transparent; the
    // release must bring it back.
    EXPECT_EQ(a.get_opacity(), 0.0);
    EXPECT_TRUE(reports.empty());
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return reports.size() == 1; }, 2));
    EXPECT_EQ(reports[0].view, &a);
    EXPECT_EQ(reports[0].from, 0u);
    EXPECT_EQ(reports[0].to, 2u);
    for (auto* w : {&a, &b, &c})
        EXPECT_EQ(w->get_opacity(), 1.0);
}

// A busy program merges the motions queued behind the press into one far from it: the view under the press is
// dragged, by the whole way the pointer went.
TEST_F(StackWindow, AFirstMotionFarFromThePressDragsThePressedViewTheWholeWay) {
    const Point pa = centre(a), pc = centre(c);
    // The main loop does not run between these four calls, so press, motion and release are all
    // waiting when the stack gets to them.
    input.moveTo(int(pa.x), int(pa.y));
    input.press(1);
    input.moveTo(int(pa.x), int(pc.y + 10));
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].view, &a);
    EXPECT_EQ(reports[0].from, 0u);
    EXPECT_EQ(reports[0].to, 2u);
    EXPECT_EQ(stack.views(), (std::vector<Gtk::Widget*>{&b, &c, &a}));
}

TEST_F(StackWindow, ADragCutShortStillShowsEveryViewAndReports) {
    const Point pb = centre(b);
    // 12 is enough to begin a reorder but well short of the next centre, so the test checks where
    // the view came from and not where it ended.
    pressAndDrag(pb, pb.y + 12);
    ASSERT_TRUE(runUntil([&] { return stack.isReordering(); }));
    stack.hide();
    runFor(0.1);
    EXPECT_FALSE(stack.isReordering());
    for (auto* w : {&a, &b, &c})
        EXPECT_EQ(w->get_opacity(), 1.0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].from, 1u);
    // The drag already ended and reported when the stack was hidden, so this late release must not
    // add a second report.
    input.release(1);
    runFor(0.2);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(StackWindow, ADisabledStackReordersNothing) {
    stack.isEnabled = false;
    const Point pa = centre(a), pc = centre(c);
    pressAndDrag(pa, pc.y + 10);
    input.release(1);
    // A report that must not come cannot be waited for, so the loop runs a while to give a wrong
    // one time to arrive.
    runFor(0.2);
    EXPECT_EQ(stack.views(), (std::vector<Gtk::Widget*>{&a, &b, &c}));
    EXPECT_TRUE(reports.empty());
}

} // namespace
