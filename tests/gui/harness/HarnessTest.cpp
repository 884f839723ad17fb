// The GUI test world proves itself: a window seen on screen, input through XTest, a page over loopback,
// and the program's scaffold starting once per session and quitting on SIGTERM.
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

using namespace tav::test;

namespace {

// The position is requested before the window is shown, so it is part of the first placement. The
// caller destroys the window.
GtkWidget* showColouredWindow(int x, int y, const char* css) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_move(GTK_WINDOW(window), x, y);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 150);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    // A provider added to one widget's style context styles that widget alone, so the colour does
    // not leak into other windows of the test.
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context holds its own reference, so ours can go.
    g_object_unref(provider);
    gtk_widget_show_all(window);
    return window;
}

bool isMapped(GtkWidget* w) { return gtk_widget_get_mapped(w); }

// Asks the bus daemon itself with a blocking call, so the answer does not depend on the main loop.
// A failed call gives no reply and counts as not owned.
bool ownsBusName(const char* name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    // "b" is written as a gboolean, which is int-sized. A C++ bool here would be overrun.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    // Gives back our reference to the connection, which GLib shares across the process.
    g_object_unref(bus);
    return owned;
}

} // namespace

TEST(GuiHarness, AWindowShowsUpInTheScreenshot) {
    GtkWidget* window = showColouredWindow(100, 100, "window { background-color: #ff0000; }");
    ASSERT_TRUE(runUntil([&] { return isMapped(window); }));
    // Mapped does not mean painted, so the pixel is polled. The window spans 100..300 by 100..250
    // where requested, which puts (200, 170) close to its middle.
    ASSERT_TRUE(runUntil([] {
        auto p = screenPixel(200, 170);
        return p.r == 255 && p.g == 0 && p.b == 0;
    }));
    TempDir tmp;
    ASSERT_TRUE(saveScreenshot(tmp.file("shot.png")));
    // Rules out an empty or barely started file; the contents were already checked through the
    // pixel.
    EXPECT_GT(readFile(tmp.file("shot.png")).size(), 100u);
    gtk_widget_destroy(window);
}

TEST(GuiHarness, XTestClickReachesAButton) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window), 50, 60);
    GtkWidget* button = gtk_button_new_with_label("Press");
    gtk_widget_set_size_request(button, 160, 80);
    gtk_container_add(GTK_CONTAINER(window), button);
    int clicks = 0;
    // The swapped form passes &clicks as the first argument, so a handler with a single parameter
    // fits.
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](int* n) { ++*n; }), &clicks);
    gtk_widget_show_all(window);
    ASSERT_TRUE(runUntil([&] { return isMapped(button); }));
    // The window manager may still move the window after it maps: aim until the button feels the pointer.
    XTestDriver input;
    ASSERT_TRUE(runUntil(
        [&] {
            int rx = 0, ry = 0;
            // A GtkButton draws in its parent's GdkWindow, so the origin belongs to that window
            // and the allocation is the offset within it. The sum, plus half the size, is the
            // button's centre on the screen.
            gdk_window_get_origin(gtk_widget_get_window(button), &rx, &ry);
            GtkAllocation a;
            gtk_widget_get_allocation(button, &a);
            input.moveTo(rx + a.x + a.width / 2, ry + a.y + a.height / 2);
            // Lets GTK process the pointer's arrival before the prelight flag is read. The
            // position is recomputed on the next attempt, in case the window has moved.
            runFor(0.05);
            return (gtk_widget_get_state_flags(button) & GTK_STATE_FLAG_PRELIGHT) != 0;
        },
        10));
    input.click();
    EXPECT_TRUE(runUntil([&] { return clicks == 1; }, 5));
    gtk_widget_destroy(window);
}

TEST(GuiHarness, APageLoadsOverTheLoopbackServer) {
    LoopbackServer server;
    server.serve("/hello", {.body = "<html><head><title>Hello pad</title></head><body>hi</body></html>"});
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), server.url("/hello").c_str());
    EXPECT_TRUE(runUntil(
        [&] {
            // The title is null until the page supplies one, hence the null test before the string
            // is built.
            const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
            return title && std::string(title) == "Hello pad";
        },
        30));
    // One load must cost one request; a repeated or cached fetch would change the count.
    EXPECT_EQ(server.hits("/hello"), 1);
    gtk_widget_destroy(window);
}

TEST(GuiHarness, ProgramRunsOncePerSessionAndQuitsOnSigterm) {
    ProgramUnderTest first;
    ASSERT_TRUE(first.started());
    // The second launch must wait until the first owns the bus name, or the two could race to
    // become the main instance.
    ASSERT_TRUE(runUntil([] { return ownsBusName("app.tavloren.Tavloren"); }, 20));

    // A second launch hands over to the running instance and leaves.
    ProgramUnderTest second;
    ASSERT_TRUE(second.waitExit(20));
    // Handing over counts as success, so the second process must not merely end but end without an
    // error.
    EXPECT_TRUE(second.exitedCleanly());
    EXPECT_TRUE(first.running()) << "the first instance must still run";

    // Waits up to 20 seconds for the first instance to quit on request.
    EXPECT_TRUE(first.terminate(20));
}
