// The status item against a StatusNotifierWatcher written here, on the test's private session bus: it registers
// whenever a watcher is there, falls back to the embedded icon when none is, answers a host's calls as events
// and hands its image over as ARGB pixels.
#include "platform/DesktopStatusItem.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/FakeSystemTray.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/menuitem.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

using namespace tav::test;
using tav::DesktopStatusItem;
using tav::StatusItemEvent;
using Backend = DesktopStatusItem::Backend;

namespace {

class StatusItemTest : public testing::Test {
  protected:
    // Waits for an exact total, not a minimum. The watcher's list grows over its whole life, so a
    // second registration is awaited with 2.
    bool registered(const FakeStatusNotifierWatcher& watcher, std::size_t times) {
        return runUntil([&] { return watcher.registrations().size() == times; }, 5);
    }
};

// Asks the bus daemon with a blocking call; a failed call yields no reply and counts as no owner.
bool nameHasOwner(const std::string& name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    // The "b" format writes an int-sized gboolean, which a C++ bool could not hold.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned;
}

struct HostCall {
    // The D-Bus method a host calls on the item. It doubles as the test's name suffix, so it must
    // be a plain identifier.
    std::string method;
    StatusItemEvent::Kind kind;
};

// Joins the fixture with the parameter interface, so the parameterised test can still use
// registered().
class HostCalls : public StatusItemTest, public testing::WithParamInterface<HostCall> {};

TEST_P(HostCalls, ReachTheHandlerAsOneEvent) {
    FakeStatusNotifierWatcher watcher;
    // Started before the item exists, so the item finds a watcher straight away and registers
    // once.
    ASSERT_TRUE(watcher.start());
    DesktopStatusItem item;
    std::vector<StatusItemEvent> events;
    item.setEventHandler([&](const StatusItemEvent& e) { events.push_back(e); });
    ASSERT_TRUE(registered(watcher, 1));
    // The item registers under its own bus name, which is also the address used for the call back
    // to it below.
    EXPECT_EQ(watcher.registrations().front(), item.busName());
    // The watcher sees the registration before the item has its reply, so the backend changes
    // slightly later and is awaited.
    ASSERT_TRUE(runUntil([&] { return item.backend() == Backend::statusNotifier; }, 2));

    watcher.callItem(item.busName(), GetParam().method);
    ASSERT_TRUE(runUntil([&] { return !events.empty(); }, 5));
    // Room for an unwanted second event, such as a press reported in addition to the release.
    runFor(0.1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, GetParam().kind);
    EXPECT_TRUE(events[0].outsideClick) << "the host's icon is another program's window";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostCalls,
                         testing::Values(HostCall{"Activate", StatusItemEvent::Kind::leftUp},
                                         HostCall{"ContextMenu", StatusItemEvent::Kind::rightUp},
                                         HostCall{"SecondaryActivate", StatusItemEvent::Kind::menu}),
                         [](const testing::TestParamInfo<HostCall>& info) { return info.param.method; });

TEST_F(StatusItemTest, FallsBackToTheEmbeddedIconAndRegistersAgainWheneverAWatcherAppears) {
    DesktopStatusItem item;
    // With no watcher on the bus the item has to settle on the embedded icon by itself.
    ASSERT_TRUE(runUntil([&] { return item.backend() == Backend::embedded; }, 5));

    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(registered(watcher, 1));
    ASSERT_TRUE(runUntil([&] { return item.backend() == Backend::statusNotifier; }, 2));

    // The tray restarts: the embedded icon covers the gap, and the item registers with the new watcher.
    watcher.releaseName();
    ASSERT_TRUE(runUntil([&] { return item.backend() == Backend::embedded; }, 5));
    // The same fake takes its name again and keeps its earlier registrations, so the new one
    // brings the total to 2.
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(registered(watcher, 2));
    EXPECT_EQ(watcher.registrations().back(), item.busName());
    EXPECT_TRUE(runUntil([&] { return item.backend() == Backend::statusNotifier; }, 2));
}

TEST_F(StatusItemTest, ImageTravelsAsArgbInNetworkOrderAndAnnouncesItself) {
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    DesktopStatusItem item;
    ASSERT_TRUE(registered(watcher, 1));

    auto empty = watcher.itemProperty(item.busName(), "IconPixmap");
    ASSERT_TRUE(empty);
    // Before an image is set the property exists as an empty array, so a host's read succeeds and
    // yields no pixmap.
    EXPECT_EQ(g_variant_n_children(empty.get()), 0u);

    const guint8 rgba[] = {10, 20, 30, 255, 40, 50, 60, 128};
    // create_from_data() borrows the bytes; copy() gives the pixbuf pixels of its own, independent
    // of the local array. The image is 2 by 1 with a row stride of 2 * 4 = 8 bytes.
    auto image = Gdk::Pixbuf::create_from_data(rgba, Gdk::COLORSPACE_RGB, true, 8, 2, 1, 8)->copy();
    item.setImage(image);
    // The property is read only after the signal, as a host would do it.
    ASSERT_TRUE(runUntil([&] { return watcher.newIconSignals() == 1; }, 5));
    auto pixmaps = watcher.itemProperty(item.busName(), "IconPixmap");
    ASSERT_TRUE(pixmaps);
    ASSERT_EQ(g_variant_n_children(pixmaps.get()), 1u);
    gint32 width = 0, height = 0;
    GVariant* bytes = nullptr;
    // The "@ay" format returns a new reference in bytes, to be released below. The data pointer
    // read from it lies inside that variant, so the comparison has to come before the unref.
    g_variant_get_child(pixmaps.get(), 0, "(ii@ay)", &width, &height, &bytes);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    gsize size = 0;
    const auto* data = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &size, 1));
    // Alpha moves to the front: 10, 20, 30, 255 becomes 255, 10, 20, 30. The colours are not
    // premultiplied, as the half-transparent second pixel keeps 40, 50, 60.
    EXPECT_EQ(std::vector<int>(data, data + size), (std::vector<int>{255, 10, 20, 30, 128, 40, 50, 60}));
    g_variant_unref(bytes);

    // An image without alpha is opaque.
    const guint8 rgb[] = {1, 2, 3};
    // Three source bytes become four, with 255 put in as alpha.
    item.setImage(Gdk::Pixbuf::create_from_data(rgb, Gdk::COLORSPACE_RGB, false, 8, 1, 1, 3)->copy());
    // The signal count is cumulative, so the second image is awaited as 2.
    ASSERT_TRUE(runUntil([&] { return watcher.newIconSignals() == 2; }, 5));
    pixmaps = watcher.itemProperty(item.busName(), "IconPixmap");
    ASSERT_TRUE(pixmaps);
    g_variant_get_child(pixmaps.get(), 0, "(ii@ay)", &width, &height, &bytes);
    data = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &size, 1));
    EXPECT_EQ(std::vector<int>(data, data + size), (std::vector<int>{255, 1, 2, 3}));
    g_variant_unref(bytes);
}

TEST_F(StatusItemTest, DestroyingTheItemReleasesItsBusName) {
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    // Held by pointer so that the test can destroy the item while the watcher is still running.
    auto item = std::make_unique<DesktopStatusItem>();
    ASSERT_TRUE(registered(watcher, 1));
    // Copied, because the name is needed after the item is gone.
    const std::string name = item->busName();
    ASSERT_TRUE(nameHasOwner(name));
    item.reset();
    // The bus may learn of the release a little later, so the owner is polled.
    EXPECT_TRUE(runUntil([&] { return !nameHasOwner(name); }, 5));

    // A new item takes a name of its own, so the watcher sees a new item rather than a stale one.
    DesktopStatusItem again;
    ASSERT_TRUE(registered(watcher, 2));
    EXPECT_NE(watcher.registrations().back(), name);
}

TEST_F(StatusItemTest, PointerStateSeesTheLeftButtonHeld) {
    DesktopStatusItem item;
    XTestDriver input;
    input.moveTo(400, 300);
    input.press(1);
    // The state is asked of the item directly, with no tray or watcher running. The mask picks out
    // button 1, so lock modifiers do not disturb the check.
    EXPECT_TRUE(runUntil([&] { return (item.pointerState() & GDK_BUTTON1_MASK) != 0; }, 5));
    input.release(1);
    EXPECT_TRUE(runUntil([&] { return (item.pointerState() & GDK_BUTTON1_MASK) == 0; }, 5));
}

TEST_F(StatusItemTest, EmbeddedIconReportsPressesAndReleasesWithTheirModifiers) {
    DesktopStatusItem item;
    // A tray that starts after the icon still gets it.
    FakeSystemTray tray;
    ASSERT_TRUE(tray.owned());
    std::vector<StatusItemEvent> events;
    item.setEventHandler([&](const StatusItemEvent& e) { events.push_back(e); });
    const guint8 rgba[] = {200, 0, 0, 255};
    item.setImage(Gdk::Pixbuf::create_from_data(rgba, Gdk::COLORSPACE_RGB, true, 8, 1, 1, 4)->copy());
    // Being embedded is the item's own state, while docking is what the tray has seen; the pointer
    // needs both before it can aim at the icon.
    ASSERT_TRUE(runUntil([&] { return item.backend() == Backend::embedded && tray.hasDocked(); }, 5));
    // Lets the docked icon reach its final place and size before its centre is read.
    runFor(0.3);

    int x = 0, y = 0;
    tray.iconCentre(x, y);
    XTestDriver input;
    input.moveTo(x, y);
    runFor(0.1);
    // Press and release are sent apart, so that each can be matched to its own event.
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return events.size() == 1; }, 5));
    EXPECT_EQ(events[0].kind, StatusItemEvent::Kind::leftDown);
    EXPECT_FALSE(events[0].outsideClick) << "the embedded icon is our own window";
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return events.size() == 2; }, 5));
    EXPECT_EQ(events[1].kind, StatusItemEvent::Kind::leftUp);
    // X reports the state from just before an event, so a release still has the bit of the button
    // being let go.
    EXPECT_TRUE(events[1].state & GDK_BUTTON1_MASK) << "the release carries the button it ends";

    // Shift held through a right click: the release says so. (The window manager keeps Alt-clicks.)
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // Shift is held through raw XTest events around the driver's click. Each XSync makes the
    // server take the change in at once, so Shift is down before the click and up after it.
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XSync(display, False);
    input.click(3);
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(runUntil([&] { return events.size() == 3; }, 5));
    runFor(0.1);
    // Two events came from the left button, so a total of 3 means that the right click added one,
    // its release.
    ASSERT_EQ(events.size(), 3u) << "a right press alone reports nothing";
    EXPECT_EQ(events[2].kind, StatusItemEvent::Kind::rightUp);
    EXPECT_TRUE(events[2].state & GDK_SHIFT_MASK);
}

} // namespace
