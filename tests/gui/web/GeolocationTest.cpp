// A loopback page in a real pad web view asks for its position; the bridge reaches a location service written
// here on the test's private bus, which stands in for the system bus, through the real GeoClue client.
#include "platform/GeoClueLocationSource.hpp"
#include "support/BusPeer.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/PageSeams.hpp"
#include "support/WebPadFixture.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/pad/PadWebView.hpp"
#include "web/permissions/EngineGeolocation.hpp"
#include "web/permissions/Geolocator.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>

using namespace tav;
using namespace tav::test;

namespace {

// These paths tie the fake's parts together: GetClient replies with the first, and LocationUpdated
// names the second, so both must match the exported objects.
constexpr const char* kClient = "/org/freedesktop/GeoClue2/Client/1";
constexpr const char* kLocation = "/org/freedesktop/GeoClue2/Location/1";

// Hands out one client; Start either refuses as the agent would on the user's "no", or succeeds and announces
// one location.
class FakeGeoClue final : public BusPeer {
  public:
    explicit FakeGeoClue(bool refuse) : refuse_(refuse) {}
    // Stops serving while onCall and the members it uses still exist; by the time the base
    // destructor runs, they are gone.
    ~FakeGeoClue() override { stop(); }

    // The objects are exported before the name is taken, so a client that finds the service by its
    // name also finds its objects. The result tells whether the name was obtained.
    bool start() {
        exportObject(GeoClueLocationSource::kManagerPath, R"(<node><interface name="org.freedesktop.GeoClue2.Manager">
            <method name="GetClient"><arg type="o" direction="out"/></method></interface></node>)");
        exportObject(kClient, R"(<node><interface name="org.freedesktop.GeoClue2.Client">
            <method name="Start"/><method name="Stop"/>
            <property name="DesktopId" type="s" access="readwrite"/>
            <property name="RequestedAccuracyLevel" type="u" access="readwrite"/>
            <signal name="LocationUpdated"><arg type="o"/><arg type="o"/></signal></interface></node>)");
        // The type "(tt)" contains a bracket followed by a quote, which would end a plain raw
        // string, so this one has its own delimiter.
        exportObject(kLocation, R"xml(<node><interface name="org.freedesktop.GeoClue2.Location">
            <property name="Latitude" type="d" access="read"/><property name="Longitude" type="d" access="read"/>
            <property name="Accuracy" type="d" access="read"/>
            <property name="Timestamp" type="(tt)" access="read"/></interface></node>)xml");
        return ownName(GeoClueLocationSource::kService);
    }
    // Returns a copy made under the lock, so the test can read it while a call is being served.
    std::string desktopId() {
        std::lock_guard lock(mutex_);
        return desktopId_;
    }
    int starts() const { return starts_; }

  protected:
    // Plays the whole service by method name. A returned tuple is the reply, and null refuses the
    // call; a method without a branch here, such as a single property Get, ends in that null.
    GVariant* onCall(const std::string& sender, const std::string& interface, const std::string& method,
                     GVariant* parameters) override {
        if (method == "GetClient") return g_variant_new("(o)", kClient);
        if (interface == "org.freedesktop.DBus.Properties" && method == "Set") {
            const char* name = nullptr;
            GVariant* value = nullptr;
            // The two names are borrowed from the parameters, but the value comes with a reference
            // of its own, which is released below. The null skips the interface name.
            g_variant_get(parameters, "(&s&sv)", nullptr, &name, &value);
            // The other writable property, the accuracy level, is acknowledged without being kept.
            if (std::string(name) == "DesktopId") {
                std::lock_guard lock(mutex_);
                desktopId_ = g_variant_get_string(value, nullptr);
            }
            g_variant_unref(value);
            return g_variant_new("()");
        }
        if (method == "Start") {
            // Counted before the decision, so refused starts count too.
            ++starts_;
            // A client without a desktop id is refused, as GeoClue does.
            if (refuse_ || desktopId().empty()) return nullptr;
            // The signal goes out before the reply to Start is returned, so a client has to be
            // listening by the time it calls Start. The two paths are the old and the new
            // location, with "/" for no earlier one.
            emitSignal(sender, kClient, "org.freedesktop.GeoClue2.Client", "LocationUpdated",
                       g_variant_new("(oo)", "/", kLocation));
            return g_variant_new("()");
        }
        if (method == "Stop") return g_variant_new("()");
        if (interface == "org.freedesktop.DBus.Properties" && method == "GetAll") {
            // The client reads all the location's properties in one call. 52.5, 13.25 and 20 have
            // exact binary forms, so the page prints them unchanged as "at 52.5 13.25 20".
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&builder, "{sv}", "Latitude", g_variant_new_double(52.5));
            g_variant_builder_add(&builder, "{sv}", "Longitude", g_variant_new_double(13.25));
            g_variant_builder_add(&builder, "{sv}", "Accuracy", g_variant_new_double(20));
            // The format reads two 64-bit values from variable arguments, where a plain int is not
            // widened, hence the casts.
            g_variant_builder_add(&builder, "{sv}", "Timestamp",
                                  g_variant_new("(tt)", guint64(1700000000), guint64(0)));
            return g_variant_new("(a{sv})", &builder);
        }
        return nullptr;
    }

  private:
    bool refuse_;
    // Guards desktopId_, which onCall writes and the test reads. The lock is not recursive, so
    // onCall must not hold it when it calls desktopId(). The start count is atomic instead, and
    // refuse_ does not change after construction.
    std::mutex mutex_;
    std::string desktopId_;
    std::atomic<int> starts_{0};
};

// Cuts the seconds down to whole numbers: 10.0 gives "pause 10" and 0.5 gives "resume 0". Restarts
// are not recorded, so the first and last entries are always a pause or a resume.
struct CountingPause final : OutsideClickPause {
    std::vector<std::string> calls;
    void pause(double s) override { calls.push_back("pause " + std::to_string(int(s))); }
    void resume(double s) override { calls.push_back("resume " + std::to_string(int(s))); }
    void restart() override {}
};

// Each ask empties the result first, so an answer left from an earlier request cannot pass for the
// new one. Success writes the three coordinates, failure the error's code.
const char* page = R"(<!DOCTYPE html><html><body><script>
window.ask = function () {
  window.result = '';
  navigator.geolocation.getCurrentPosition(
    function (p) { window.result = 'at ' + p.coords.latitude + ' ' + p.coords.longitude + ' ' + p.coords.accuracy; },
    function (e) { window.result = 'error ' + e.code; });
};
</script></body></html>)";

enum class Service { present, refusing, absent };
// One row of the suite: how the service behaves, and the exact text the page must end up with.
struct Case {
    const char* name;
    Service service;
    const char* pageGets;
};

// Builds the chain from the page to the bus: view, bridge, geolocator, source, and the fake
// service at the far end. Each link refers to one declared above it, so destruction in reverse
// order takes the user down before what it uses.
class Geolocation : public testing::TestWithParam<Case>, public WebPadFixture<> {
  protected:
    LoopbackServer server;
    // The workspace's stored allow decides; nothing here is asked.
    RefusingPermissionHost permissionHost;
    // Given to the permissions and to the geolocator alike, so the list holds the pauses of both.
    CountingPause geolocatorHost;
    PagePermissions permissions{records,        permissionHost, permissionHost,
                                permissionHost, geolocatorHost, MainLoopScheduler::shared()};
    std::unique_ptr<FakeGeoClue> geoclue;
    std::unique_ptr<GeoClueLocationSource> source;
    std::unique_ptr<Geolocator> geolocator;
    std::unique_ptr<EngineGeolocation> bridge;
    GtkWidget* window = nullptr;
    std::unique_ptr<PadWebView> view;

    void SetUp() override {
        // The test's private bus serves as the system bus.
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // Null means there is no session bus to borrow, and the case stops here with window and
        // view still unset.
        ASSERT_NE(address, nullptr);
        // This has to come before the first connection to the system bus, since the address is
        // read when connecting. The environment keeps its own copy, so the string can be freed.
        g_setenv("DBUS_SYSTEM_BUS_ADDRESS", address, TRUE);
        g_free(address);
        // For the absent case nobody owns the service's name, and geoclue stays null, which the
        // test checks before using it.
        if (GetParam().service != Service::absent) {
            geoclue = std::make_unique<FakeGeoClue>(GetParam().service == Service::refusing);
            ASSERT_TRUE(geoclue->start());
        }
        source = std::make_unique<GeoClueLocationSource>();
        geolocator = std::make_unique<Geolocator>(*source, geolocatorHost);
        bridge = std::make_unique<EngineGeolocation>(*geolocator, MainLoopScheduler::shared());

        records.pads["p"] = WebPadInfo{"svc.example", "W", false};
        // The allow is stored under the origin of the same URL the view loads below; under another
        // origin it would not apply to this page.
        records.workspaces["W"].locationOrigins[securityOriginText(server.url("/")).value_or("")] = true;
        records.addRecipe("svc.example");
        server.serve("/", LoopbackServer::Response{.body = page});
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        view = std::make_unique<PadWebView>(environment({.permissions = &permissions, .geolocation = bridge.get()}),
                                            "p", "svc.example");
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        view->load(server.url("/"));
        // The page's script defines window.ask, so no request can be made until the load has
        // finished.
        ASSERT_TRUE(runUntil([&] { return !host.finished.empty(); }, 20));
    }
    void TearDown() override {
        view.reset();
        // TearDown also runs after a failed assertion in SetUp, which may have come before the
        // window was made.
        if (window) gtk_widget_destroy(window);
    }

    std::string result() { return evaluateScript(view->engineView(), "String(window.result)", ScriptValue::text, 10); }
    void ask() {
        // Sends the request without waiting for it: there is no callback, and the test polls
        // result() instead. The closing 1 makes the script's value a plain number.
        webkit_web_view_evaluate_javascript(view->engineView(), "window.ask(); 1", -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    }
};

// Makes the same request twice. The first round also checks that outside clicks were held while it
// ran and that the service was given the application's id; the second shows that one answer, good
// or bad, does not use up the chain.
TEST_P(Geolocation, ThePageGetsTheServicesPositionOrItsErrorCallback) {
    ask();
    // Before an answer the result is the empty text set by ask(), which matches none of the
    // expected ones.
    ASSERT_TRUE(runUntil([&] { return result() == GetParam().pageGets; }, 20)) << "the page has " << result();
    ASSERT_FALSE(geolocatorHost.calls.empty());
    EXPECT_EQ(geolocatorHost.calls.front(), "pause 10") << "held while the service asks its user";
    EXPECT_EQ(geolocatorHost.calls.back(), "resume 0") << "released when it has answered";
    if (geoclue) {
        EXPECT_EQ(geoclue->desktopId(), TAV_APP_ID);
    }

    // The next request is answered by the same running service, or refused again.
    ask();
    ASSERT_TRUE(runUntil([&] { return result() == GetParam().pageGets; }, 20)) << "the page has " << result();
}

// A refusal and a missing service look the same to the page: code 2, position unavailable. The
// names become part of the test names, so they must be plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Services, Geolocation,
                         testing::Values(Case{"Present", Service::present, "at 52.5 13.25 20"},
                                         Case{"Refusing", Service::refusing, "error 2"},
                                         Case{"Absent", Service::absent, "error 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
