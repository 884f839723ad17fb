// Screen-space frames against what the X server reports for a real window under openbox.
#include "controls/WindowAnimations.hpp"
#include "controls/WindowFades.hpp"
#include "controls/WindowGeometry.hpp"
#include "platform/ScreenSpace.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
// After gtest: Xlib defines macros such as None.
#include <gdk/gdkx.h>

using namespace tav;
using namespace tav::test;

namespace {

// Without decorations the client area is the whole window, so X's geometry can be compared with
// the requested frame without allowing for a title bar. The window is not shown yet, and the
// caller destroys it.
GtkWindow* undecoratedWindow() {
    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_decorated(window, FALSE);
    return window;
}

// The window's rectangle in root coordinates as X knows it.
Rect xRootGeometry(GtkWindow* window) {
    // The GdkWindow exists only once the widget is realized, so callers go through managedWindow()
    // first.
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // The x and y from this call are relative to the parent, which is the window manager's frame
    // after reparenting. Only the size and the root are used from it.
    XGetGeometry(display, xid, &root, &x, &y, &w, &h, &border, &depth);
    int rx = 0, ry = 0;
    // Translates the client's own origin (0, 0) into root coordinates, which gives the true
    // position however deep the window is nested.
    XTranslateCoordinates(display, xid, root, 0, 0, &rx, &ry, &child);
    return {double(rx), double(ry), double(w), double(h)};
}

// Openbox reparents the windows it manages; until then a move may be undone by its placement.
bool managed(GtkWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    // Polled from before the window is mapped, so a missing GdkWindow means "not yet" rather than
    // a failure.
    if (!gdkWindow || !gtk_widget_get_mapped(GTK_WIDGET(window))) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), &root, &parent, &children, &count))
        return false;
    // Xlib allocates the child list and leaves it null when there are no children.
    if (children) XFree(children);
    return parent != root;
}

// Shown and managed first, so the frame set afterwards is the window manager's answer to our request.
GtkWindow* managedWindow() {
    GtkWindow* window = undecoratedWindow();
    gtk_widget_show_all(GTK_WIDGET(window));
    EXPECT_TRUE(runUntil([&] { return managed(window); }, 10));
    runFor(0.2);
    return window;
}

// Takes root coordinates with y growing downwards, unlike setWindowFrame(), whose y grows upwards.
// Exact comparison works because whole pixels are represented exactly as doubles.
bool settlesAt(GtkWindow* window, const Rect& gdk) {
    return runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)) && xRootGeometry(window) == gdk; }, 5);
}

} // namespace

TEST(WindowGeometryGui, ScreenSpaceFrameLandsWhereXSaysItIs) {
    // The test screen is 1280x800 with one monitor.
    ASSERT_EQ(ScreenSpace::shared().mainScreen()->frame, (Rect{0, 0, 1280, 800}));
    GtkWindow* window = managedWindow();
    // Screen space measures y from the bottom edge to the window's bottom: 800 - 100 - 200 gives
    // root y 500.
    setWindowFrame(window, {100, 100, 300, 200});
    EXPECT_TRUE(settlesAt(window, {100, 500, 300, 200}))
        << "X has " << xRootGeometry(window).x << "," << xRootGeometry(window).y;
    // Our own view of the frame follows X through events, so it may lag behind the server and is
    // polled separately.
    EXPECT_TRUE(runUntil([&] { return windowFrame(window) == Rect{100, 100, 300, 200}; }, 2));

    // 800 - 600 - 200 = 0, the top left corner of the root window.
    setWindowFrame(window, {0, 600, 320, 200});
    EXPECT_TRUE(settlesAt(window, {0, 0, 320, 200}));
    EXPECT_TRUE(runUntil([&] { return windowFrame(window) == Rect{0, 600, 320, 200}; }, 2));
    gtk_widget_destroy(GTK_WIDGET(window));
}

TEST(WindowGeometryGui, MonitorAndPointerFromTheXServer) {
    const auto screens = ScreenSpace::shared().screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].primary);
    EXPECT_EQ(screens[0].gdkFrame, (Rect{0, 0, 1280, 800}));
    // value_or(0) makes a missing screen number fail the same check as a zero one.
    EXPECT_NE(screenNumber(screens[0]).value_or(0), 0u);
    XTestDriver input;
    input.moveTo(300, 200);
    // The pointer is flipped without a height: root y 200 becomes 800 - 200 = 600.
    EXPECT_TRUE(runUntil([] { return ScreenSpace::shared().mouseLocation() == Point{300, 600}; }, 5));
    EXPECT_EQ(screenUnderMouse(), screens[0]);
}

TEST(WindowGeometryGui, KeepWindowOnScreenMovesARealWindowInside) {
    GtkWindow* window = managedWindow();
    // Inside the screen but within the margins (openbox itself refuses moves off the screen).
    setWindowFrame(window, {979, 2, 300, 200});
    // The start position is asserted first, so that the later check proves a move by
    // keepWindowOnScreen().
    ASSERT_TRUE(settlesAt(window, {979, 598, 300, 200}));
    keepWindowOnScreen(window, 5, 5);
    // Screen space (975, 5) is root (975, 800 - 5 - 200).
    EXPECT_TRUE(settlesAt(window, {975, 595, 300, 200}));
    gtk_widget_destroy(GTK_WIDGET(window));
}

TEST(WindowGeometryGui, AnimatedFrameSlidesThroughAndEndsWhereXSaysItIs) {
    GtkWindow* window = managedWindow();
    // With height 200, y 300 is the same in both conventions (800 - 300 - 200 = 300), so only x
    // changes during the slide.
    setWindowFrame(window, {0, 300, 200, 200});
    ASSERT_TRUE(settlesAt(window, {0, 300, 200, 200}));
    std::vector<bool> completions;
    bool sawBetween = false;
    animateWindowFrame(window, {600, 300, 200, 200}, 0.3, timingEaseInEaseOut(),
                       [&](bool finished) { completions.push_back(finished); });
    ASSERT_TRUE(runUntil(
        [&] {
            const double x = xRootGeometry(window).x;
            // Positions within 50 pixels of either end do not count, so a jump from 0 to 600
            // fails.
            sawBetween = sawBetween || (x > 50 && x < 550);
            return !completions.empty();
        },
        5));
    EXPECT_TRUE(sawBetween);
    EXPECT_TRUE(settlesAt(window, {600, 300, 200, 200}));
    runFor(0.2);
    // The vector checks two things at once: one completion, and that it reported true.
    EXPECT_EQ(completions, std::vector<bool>{true});
    gtk_widget_destroy(GTK_WIDGET(window));
}

TEST(WindowGeometryGui, ShakeMovesUpAndDownByTheAmountAndReturns) {
    GtkWindow* window = managedWindow();
    // Root y at rest is 800 - 200 - 400 = 200, the value that lowest and highest start from. An
    // animation that does not move leaves both differences at 0 and fails the lower bounds.
    setWindowFrame(window, {300, 200, 200, 400});
    ASSERT_TRUE(settlesAt(window, {300, 200, 200, 400}));
    // The amount is a fraction of the height: 0.05 of 400 is 20. The returned handle is kept to
    // ask when the shake has ended.
    const auto animation = shake(window, 0.05, 0.6);
    double lowest = 200, highest = 200;
    ASSERT_TRUE(runUntil(
        [&] {
            const double y = xRootGeometry(window).y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            return !animation.isActive();
        },
        5));
    // 20 points either way; frames sample the peaks only approximately.
    EXPECT_GE(highest - 200, 12);
    EXPECT_LE(highest - 200, 20);
    EXPECT_GE(200 - lowest, 12);
    EXPECT_LE(200 - lowest, 20);
    EXPECT_TRUE(settlesAt(window, {300, 200, 200, 400}));
    gtk_widget_destroy(GTK_WIDGET(window));
}
