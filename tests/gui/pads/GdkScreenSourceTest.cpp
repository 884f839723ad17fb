// The monitors as the pads read them from a real X server under openbox: kept between reads, and read
// again once a panel's strut has changed the work area.
#include "pads/GdkScreenSource.hpp"
#include "platform/X11EventConnection.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

// X11 last: its macros clash with the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

using namespace tav;
using namespace tav::test;

namespace {

TEST(GdkScreenSource, ReadsTheServerOnlyAfterTheWorkAreaChanged) {
    X11EventConnection connection;
    GdkScreenSource source(connection);
    const auto before = source.screens();
    ASSERT_FALSE(before.empty());
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const unsigned long nextRequest = XNextRequest(display);
    EXPECT_EQ(source.screens(), before);
    EXPECT_EQ(XNextRequest(display), nextRequest) << "a second read asked the X server again";

    // A panel along the top: the window manager takes its height out of the work area.
    Gtk::Window panel;
    panel.set_type_hint(Gdk::WINDOW_TYPE_HINT_DOCK);
    panel.set_default_size(200, 40);
    gtk_widget_realize(GTK_WIDGET(panel.gobj()));
    const long strut[4] = {0, 0, 40, 0}; // left, right, top, bottom
    XChangeProperty(display, GDK_WINDOW_XID(panel.get_window()->gobj()), XInternAtom(display, "_NET_WM_STRUT", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    panel.show();
    ASSERT_TRUE(runUntil([&] { return !(source.screens().front().visibleFrame == before.front().visibleFrame); }, 5))
        << "the work area the source keeps never changed";
    EXPECT_EQ(source.screens().front().visibleFrame.height, before.front().visibleFrame.height - 40);
    EXPECT_EQ(source.screens().front().frame, before.front().frame);
}

} // namespace
