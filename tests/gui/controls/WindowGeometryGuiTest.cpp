// Screen-space frames against what the X server reports for a real window under openbox.
#include "controls/WindowGeometry.hpp"
#include "platform/ScreenSpace.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
// After gtest: Xlib defines macros such as None.
#include <gdk/gdkx.h>

using namespace tav;
using namespace tav::test;

namespace {

GtkWindow* undecoratedWindow() {
    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_decorated(window, FALSE);
    return window;
}

// The window's rectangle in root coordinates as X knows it.
Rect xRootGeometry(GtkWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(display, xid, &root, &x, &y, &w, &h, &border, &depth);
    int rx = 0, ry = 0;
    XTranslateCoordinates(display, xid, root, 0, 0, &rx, &ry, &child);
    return {double(rx), double(ry), double(w), double(h)};
}

bool settlesAt(GtkWindow* window, const Rect& gdk) {
    return runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)) && xRootGeometry(window) == gdk; }, 5);
}

} // namespace

TEST(WindowGeometryGui, ScreenSpaceFrameLandsWhereXSaysItIs) {
    // The test screen is 1280x800 with one monitor.
    ASSERT_EQ(ScreenSpace::shared().mainScreen()->frame, (Rect{0, 0, 1280, 800}));
    GtkWindow* window = undecoratedWindow();
    setWindowFrame(window, {100, 100, 300, 200});
    gtk_widget_show_all(GTK_WIDGET(window));
    EXPECT_TRUE(settlesAt(window, {100, 500, 300, 200})) << "X has " << xRootGeometry(window).x << ","
                                                         << xRootGeometry(window).y;
    EXPECT_TRUE(runUntil([&] { return windowFrame(window) == Rect{100, 100, 300, 200}; }, 2));

    setWindowFrame(window, {0, 600, 320, 200});
    EXPECT_TRUE(settlesAt(window, {0, 0, 320, 200}));
    EXPECT_TRUE(runUntil([&] { return windowFrame(window) == Rect{0, 600, 320, 200}; }, 2));
    gtk_widget_destroy(GTK_WIDGET(window));
}

TEST(WindowGeometryGui, KeepWindowOnScreenMovesARealWindowInside) {
    GtkWindow* window = undecoratedWindow();
    setWindowFrame(window, {1200, -50, 300, 200});
    gtk_widget_show_all(GTK_WIDGET(window));
    ASSERT_TRUE(runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }));
    runFor(0.2);
    keepWindowOnScreen(window, 5, 5);
    // Screen space (975, 5) is root (975, 800 - 5 - 200).
    EXPECT_TRUE(settlesAt(window, {975, 595, 300, 200}));
    gtk_widget_destroy(GTK_WIDGET(window));
}
