// The dark-mode test and the theme watcher against a fake desktop portal on the test's private session bus.
// The portal answers from its own thread, since the start-up lookup waits for the reply.
#include "controls/ThemeHelper.hpp"
#include "platform/SystemThemeWatcher.hpp"
#include "support/MainLoop.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// Feeds the theme code from a fake portal, which is registered on the bus with this interface
// description. SystemThemeWatcher passes each notice to the test's callback, which hands a scheme
// on to ThemeHelper; isDarkTheme() then keeps its cached answer until refreshDarkTheme() is
// called. The last two tests create no portal and change a GTK setting instead.
constexpr const char* introspection = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

// Runs the portal on a thread with its own main context and bus connection, so it can reply while
// the test's thread is blocked in a call. The connection is used from that thread; the other
// thread only queues work on the context.
class FakePortal {
  public:
    // Atomic because the test writes it while the portal's thread reads it. In the portal's
    // setting 1 prefers dark, 2 prefers light and 0 states no preference.
    std::atomic<std::uint32_t> scheme{1};

    // Returns once run() has set ready_, so the context, loop and connection pointers are in place
    // before another member function uses them.
    FakePortal() {
        thread_ = std::thread([this] { run(); });
        while (!ready_)
            g_usleep(1000);
    }
    ~FakePortal() {
        // Queued on the portal's context and not called directly: a quit that came before
        // g_main_loop_run() would be lost.
        g_main_context_invoke(
            context_,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        // The thread uses this object's members, so it has to end before they are destroyed.
        thread_.join();
    }

    // Returns before the signal is sent. The scheme is read when the queued call runs, so it must
    // be set before this is called.
    void announceChange() {
        g_main_context_invoke(
            context_,
            [](gpointer self) -> gboolean {
                auto* portal = static_cast<FakePortal*>(self);
                // The null destination makes it a broadcast to whoever subscribes to the signal.
                g_dbus_connection_emit_signal(portal->connection_, nullptr, "/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.Settings", "SettingChanged",
                                              g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                                                            g_variant_new_uint32(portal->scheme)),
                                              nullptr);
                return G_SOURCE_REMOVE;
            },
            this);
    }

  private:
    void run() {
        context_ = g_main_context_new();
        // Must come before the object is registered, because GDBus delivers method calls to the
        // context that is the thread's default at that moment.
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // A private connection, not the shared one of the process, so the portal is a separate
        // peer on the bus.
        connection_ =
            g_dbus_connection_new_for_address_sync(address,
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        g_free(address);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
        // The handler looks at neither the method nor its arguments and answers with the current
        // scheme. Its lambda captures nothing, since it has to become a C function pointer; the
        // portal arrives as user data.
        static const GDBusInterfaceVTable vtable = {
            [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
               GDBusMethodInvocation* invocation, gpointer self) {
                // Wrapped twice, as some portal versions answer.
                GVariant* inner = g_variant_new_variant(g_variant_new_uint32(static_cast<FakePortal*>(self)->scheme));
                // The format adds the second wrapping: scheme 1 goes out as a variant holding a
                // variant holding the number 1.
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", inner));
            },
            nullptr,
            nullptr,
            {}};
        // Registered before the name is requested, so a client that finds the name also finds the
        // object.
        g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable,
                                          this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
        // Set last, as the constructor's wait ends here and the test may go on at once.
        ready_ = true;
        g_main_loop_run(loop_);
        g_object_unref(connection_);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    // Started in the constructor's body, when the members declared below it are already
    // initialized for run().
    std::thread thread_;
    std::atomic<bool> ready_{false};
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
};

} // namespace

// The portal is asked once; later its change notices carry the scheme, which counts from the next refresh.
TEST(ThemeHelperGui, PortalSchemeDecidesAndAnnouncedChangesCountOnRefresh) {
    // Created before the watcher, so that it can answer when the watcher starts, and destroyed
    // after it.
    FakePortal portal;
    std::vector<std::optional<std::uint32_t>> notices;
    SystemThemeWatcher watcher;
    watcher.start([&](std::optional<std::uint32_t> scheme) {
        notices.push_back(scheme);
        // A notice without a scheme is recorded but has nothing to pass on.
        if (scheme) ThemeHelper::shared().portalColorSchemeChanged(*scheme);
    });
    EXPECT_TRUE(isDarkTheme());
    EXPECT_EQ(ThemeHelper::shared().foregroundColor(), Rgba::white());
    ASSERT_TRUE(runUntil([&] { return watcher.portalSubscribed(); }, 5));

    // The subscription reaches the bus on its own: announce until one notice gets through.
    portal.scheme = 2;
    ASSERT_TRUE(runUntil(
        [&] {
            // Each try announces once and waits up to half a second. Several notices may therefore
            // get through, so the check below looks at the first one and not at the count.
            portal.announceChange();
            return runUntil([&] { return !notices.empty(); }, 0.5);
        },
        10));
    EXPECT_EQ(notices.front(), std::optional<std::uint32_t>(2));
    EXPECT_TRUE(isDarkTheme()) << "the cached answer stays until a refresh";
    refreshDarkTheme();
    EXPECT_FALSE(isDarkTheme());

    // No preference: the default light theme's colours decide.
    const std::size_t before = notices.size();
    // With 0 the portal no longer decides, and the answer falls to the theme's colours.
    portal.scheme = 0;
    portal.announceChange();
    ASSERT_TRUE(runUntil([&] { return notices.size() > before; }, 5));
    refreshDarkTheme();
    EXPECT_FALSE(isDarkTheme());
}

TEST(ThemeHelperGui, GtkThemeSettingsAreChangeNoticesWithoutAScheme) {
    std::vector<std::optional<std::uint32_t>> notices;
    SystemThemeWatcher watcher;
    watcher.start([&](std::optional<std::uint32_t> scheme) { notices.push_back(scheme); });
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    // GObject emits the change notice inside g_object_set(), so no main loop has to run before
    // this check.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front(), std::nullopt);

    watcher.stop();
    // A real change of the setting, which a running watcher would report. It also puts the setting
    // back for later tests.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
    EXPECT_EQ(notices.size(), 1u) << "a stopped watcher tells nothing";
}

TEST(ThemeHelperGui, WithoutAPortalPreferenceTheThemeColoursDecide) {
    GtkSettings* settings = gtk_settings_get_default();
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
    // The cached answer has to be renewed after each change of the setting, or the check would see
    // the old one.
    refreshDarkTheme();
    EXPECT_TRUE(isDarkTheme());
    g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, nullptr);
    refreshDarkTheme();
    EXPECT_FALSE(isDarkTheme());
}
