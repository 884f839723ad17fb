// The pointer monitor on a real X server: XTest clicks land in a plain window of another X client or in a
// GTK window of this process, and the test reads what the monitor reported.
#include "app/OutsideClickClassifier.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11GlobalPointerMonitor.hpp"
#include "support/MainLoop.hpp"
#include "support/PointerAim.hpp"
#include "support/XTestDriver.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

using namespace tav;
using namespace tav::test;
using Kind = GlobalPointerMonitor::Kind;

namespace {

// A window of another X client, at a known place on screen.
class ForeignWindow {
  public:
    ForeignWindow() {
        display = XOpenDisplay(nullptr);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 400, 300, 300, 200, 0, 0, 0xFFFFFF);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = 400;
        hints.y = 300;
        hints.width = 300;
        hints.height = 200;
        XSetWMNormalHints(display, window, &hints);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~ForeignWindow() { XCloseDisplay(display); }
    bool viewable() {
        XWindowAttributes a;
        return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
    }
    void centre(int& x, int& y) {
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 150, 100, &x, &y, &child);
    }
    Display* display;
    Window window;
};

class PointerMonitor : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(connection.isOpen());
        ASSERT_NE(connection.xinputOpcode(), 0);
        ASSERT_TRUE(runUntil([&] { return foreign.viewable(); }, kWindowManagerTime));
        runFor(0.3); // let the window manager settle it
        foreign.centre(cx, cy);
        monitor.install([this](const GlobalPointerMonitor::Event& e) {
            events.push_back(e);
            if (classifier.handle(e)) ++clicks;
        });
        // After the monitor's: once an event has reached this listener, the monitor has had it.
        connection.addListener([this](const XEvent& e) {
            if (e.type == MappingNotify) ++mappingChanges;
            if (e.type == GenericEvent && e.xcookie.extension == connection.xinputOpcode() &&
                e.xcookie.evtype == XI_RawButtonRelease)
                ++releases;
        });
        // The server selects the raw events for the monitor before it takes the first click.
        XSync(connection.display(), False);
    }
    // A click the monitor has had, whatever it made of it.
    bool clickHeard(int button) {
        const int before = releases;
        driver.click(button);
        return runUntil([&] { return releases > before; }, 10);
    }
    // A 200 x 150 GTK window of this process once the X server shows it, else null: GTK calls a window mapped as
    // soon as it asks, and the window manager maps it later.
    GtkWidget* showOwnWindow() {
        GtkWidget* own = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_move(GTK_WINDOW(own), 50, 50);
        gtk_window_set_default_size(GTK_WINDOW(own), 200, 150);
        gtk_widget_show_all(own);
        const Window xid = gdk_x11_window_get_xid(gtk_widget_get_window(own));
        if (runUntil(
                [&] {
                    XWindowAttributes a;
                    return XGetWindowAttributes(foreign.display, xid, &a) && a.map_state == IsViewable;
                },
                kWindowManagerTime))
            return own;
        gtk_widget_destroy(own);
        return nullptr;
    }
    // The window manager may still place the window after it maps: aim until `over` says the pointer is there.
    bool aimAtTheMiddleOf(GtkWidget* own, const std::function<bool()>& over) {
        return runUntil(
            [&] {
                int x = 0, y = 0;
                gdk_window_get_origin(gtk_widget_get_window(own), &x, &y);
                driver.moveTo(x + 100, y + 75);
                runFor(0.05);
                return over();
            },
            kWindowManagerTime);
    }
    void expectTheClickIgnoredAndTheNextOutsideSeen() {
        ASSERT_TRUE(clickHeard(1));
        EXPECT_EQ(kinds(), "");
        driver.moveTo(cx, cy);
        driver.click(1);
        ASSERT_TRUE(runUntil([&] { return events.size() >= 2; }, 3));
        EXPECT_EQ(kinds(), "down up ");
    }
    std::string kinds() const {
        std::string out;
        for (const auto& e : events)
            out += e.kind == Kind::LeftMouseDown ? "down " : e.kind == Kind::LeftMouseUp ? "up " : "drag ";
        return out;
    }

    X11EventConnection connection;
    X11GlobalPointerMonitor monitor{connection};
    ForeignWindow foreign;
    XTestDriver driver;
    OutsideClickClassifier classifier;
    std::vector<GlobalPointerMonitor::Event> events;
    int clicks = 0;
    int releases = 0, mappingChanges = 0;
    int cx = 0, cy = 0;
};

TEST_F(PointerMonitor, SeesAClickInAnotherProgramsWindow) {
    driver.moveTo(cx, cy);
    driver.click(1);
    ASSERT_TRUE(runUntil([&] { return events.size() >= 2; }, 3));
    EXPECT_EQ(kinds(), "down up ");
    EXPECT_EQ(events[0].x, cx);
    EXPECT_EQ(events[0].y, cy);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerMonitor, ADragIsReportedAndIsNoClick) {
    driver.moveTo(cx, cy);
    driver.press(1);
    runFor(0.05);
    driver.moveTo(cx + 20, cy + 5);
    runFor(0.05);
    driver.release(1);
    ASSERT_TRUE(runUntil([&] { return !events.empty() && events.back().kind == Kind::LeftMouseUp; }, 3));
    EXPECT_NE(kinds().find("drag"), std::string::npos) << kinds();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerMonitor, IgnoresClicksOnOurOwnWindows) {
    GtkWidget* own = showOwnWindow();
    ASSERT_TRUE(own) << "the window manager showed our window";
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    ASSERT_TRUE(aimAtTheMiddleOf(own, [&] {
        return gdk_device_get_window_at_position(pointer, nullptr, nullptr) == gtk_widget_get_window(own);
    }));
    expectTheClickIgnoredAndTheNextOutsideSeen();
    gtk_widget_destroy(own);
}

// A window another client put inside one of ours (as the engine may while a page starts) is still ours: GDK
// alone answers only for the innermost window, and a pad just slid in then slid out at the user's first click.
TEST_F(PointerMonitor, IgnoresClicksOnAnotherClientsWindowInsideOurs) {
    GtkWidget* own = showOwnWindow();
    ASSERT_TRUE(own) << "the window manager showed our window";
    const Window inner = XCreateSimpleWindow(foreign.display, gdk_x11_window_get_xid(gtk_widget_get_window(own)), 0, 0,
                                             200, 150, 0, 0, 0x00FF00);
    XMapWindow(foreign.display, inner);
    XSync(foreign.display, False);
    // Where the server has the pointer now: the inner window's place alone says nothing while it is not shown.
    ASSERT_TRUE(aimAtTheMiddleOf(own, [&] {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        return XQueryPointer(foreign.display, gdk_x11_window_get_xid(gtk_widget_get_window(own)), &root, &child, &rootX,
                             &rootY, &x, &y, &mask) &&
               child == inner;
    })) << "the pointer is over the inner window";
    expectTheClickIgnoredAndTheNextOutsideSeen();
    XDestroyWindow(foreign.display, inner);
    XSync(foreign.display, False);
    gtk_widget_destroy(own);
}

TEST_F(PointerMonitor, FollowsASwappedButtonMapping) {
    unsigned char map[32];
    const int n = XGetPointerMapping(foreign.display, map, sizeof map);
    ASSERT_GE(n, 3);
    std::swap(map[0], map[2]);
    ASSERT_EQ(XSetPointerMapping(foreign.display, map, n), MappingSuccess);
    ASSERT_TRUE(runUntil([&] { return mappingChanges > 0; })) << "the monitor heard of the new mapping";

    driver.moveTo(cx, cy);
    ASSERT_TRUE(clickHeard(1)); // the physical left button now acts as the right one
    EXPECT_EQ(kinds(), "");
    driver.click(3);
    EXPECT_TRUE(runUntil([&] { return events.size() >= 2; }, 3));
    EXPECT_EQ(kinds(), "down up ");
    std::swap(map[0], map[2]);
    XSetPointerMapping(foreign.display, map, n);
    XSync(foreign.display, False);
}

} // namespace
