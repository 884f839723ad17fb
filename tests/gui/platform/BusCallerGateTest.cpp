// The bus caller gate on the test's own session bus: a caller that sends a call and leaves before the gate
// has learnt its user is refused, and the log says so rather than blaming another user; a caller of ours that
// stays is served, also while the main thread turns no main context.
#include "platform/BusCallerGate.hpp"
#include "platform/ContextThread.hpp"
#include "platform/GOwned.hpp"
#include "support/LogCapture.hpp"
#include "support/MainLoop.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>

using namespace tav;
using namespace tav::test;

namespace {

constexpr const char* kPath = "/test/Gate";
constexpr const char* kInterface = "test.Gate";

GDBusConnection* connectToSessionBus() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusConnection* connection =
        g_dbus_connection_new_for_address_sync(address,
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, nullptr);
    g_free(address);
    return connection;
}

// Asks the bus without turning the default main context, so the gate's held call waits meanwhile.
bool hasOwner(GDBusConnection* connection, const std::string& name) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    gboolean owned = TRUE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

// Turns `context` as its thread's default until the condition holds or the time runs out.
bool turnUntil(GMainContext* context, const std::function<bool()>& condition, double seconds) {
    g_main_context_push_thread_default(context);
    const GSourceBox deadline(g_timeout_source_new(guint(seconds * 1000)));
    bool over = false;
    g_source_set_callback(
        deadline.get(),
        +[](gpointer over) -> gboolean {
            *static_cast<bool*>(over) = true;
            return G_SOURCE_REMOVE;
        },
        &over, nullptr);
    g_source_attach(deadline.get(), context);
    while (!condition() && !over)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline.get());
    g_main_context_pop_thread_default(context);
    return condition();
}

// Runs `work` on the thread that turns `context` and waits until it has run: from a source rather than
// g_main_context_invoke, which would run it here whenever it could take the context.
void runOnItsThread(GMainContext* context, const std::function<void()>& work) {
    struct Run {
        const std::function<void()>& work;
        std::promise<void> done;
    } run{work, {}};
    std::future<void> done = run.done.get_future();
    const GSourceBox source(g_idle_source_new());
    g_source_set_callback(
        source.get(),
        +[](gpointer data) -> gboolean {
            auto* run = static_cast<Run*>(data);
            run->work();
            run->done.set_value();
            return G_SOURCE_REMOVE;
        },
        &run, nullptr);
    g_source_attach(source.get(), context);
    done.wait();
}

class GateTest : public testing::Test {
  protected:
    void SetUp() override {
        served = connectToSessionBus();
        ASSERT_NE(served, nullptr);
    }
    // The object answers from `objects`' thread, or from the default context.
    void serve(GMainContext* decisions, GMainContext* objects = nullptr) {
        gate = std::make_unique<BusCallerGate>(served, decisions);
        // Registered on that thread itself: its running loop owns the context, so this thread could not make
        // it its default.
        if (objects)
            runOnItsThread(objects, [this] { exportObject(); });
        else
            exportObject();
        ASSERT_NE(registration, 0u);
    }
    void exportObject() {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='test.Gate'><method name='Poke'/></interface></node>", nullptr);
        static const GDBusInterfaceVTable vtable{+[](GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                                     const gchar*, GVariant*, GDBusMethodInvocation* invocation,
                                                     gpointer data) {
                                                     ++*static_cast<std::atomic<int>*>(data);
                                                     g_dbus_method_invocation_return_value(invocation, nullptr);
                                                 },
                                                 nullptr,
                                                 nullptr,
                                                 {}};
        registration =
            g_dbus_connection_register_object(served, kPath, node->interfaces[0], &vtable, &pokes, nullptr, nullptr);
        g_dbus_node_info_unref(node);
    }
    void TearDown() override {
        if (registration) g_dbus_connection_unregister_object(served, registration);
        gate.reset();
        if (served) g_object_unref(served);
    }

    // Declared before the gate, which must go first.
    ContextThread decisions{"gate-decisions"};
    const GMainContextBox held{g_main_context_new()};
    GDBusConnection* served = nullptr;
    std::unique_ptr<BusCallerGate> gate;
    guint registration = 0;
    std::atomic<int> pokes = 0;
};

TEST_F(GateTest, ACallerThatLeftBeforeItsUserWasKnownIsRefusedAndNotCalledAnotherUser) {
    // The gate decides on a context this test turns only once the caller has gone.
    serve(held.get());
    LogCapture log;
    GDBusConnection* caller = connectToSessionBus();
    ASSERT_NE(caller, nullptr);
    const std::string callerName = g_dbus_connection_get_unique_name(caller);
    GDBusMessage* call =
        g_dbus_message_new_method_call(g_dbus_connection_get_unique_name(served), kPath, kInterface, "Poke");
    g_dbus_message_set_flags(call, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    ASSERT_TRUE(g_dbus_connection_send_message(caller, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr));
    g_object_unref(call);
    ASSERT_TRUE(g_dbus_connection_flush_sync(caller, nullptr, nullptr));
    ASSERT_TRUE(g_dbus_connection_close_sync(caller, nullptr, nullptr));
    g_object_unref(caller);
    // The bus passes the call on before it tells anyone the caller left: once it has, the gate holds the call.
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (hasOwner(served, callerName) && g_get_monotonic_time() < deadline)
        g_usleep(10000);
    ASSERT_FALSE(hasOwner(served, callerName));

    ASSERT_TRUE(turnUntil(
        held.get(), [&] { return log.contains("A D-Bus call was refused"); }, 10))
        << "the call is refused";
    EXPECT_TRUE(log.contains("the bus named no user for its caller, which had left: test.Gate.Poke"));
    EXPECT_FALSE(log.contains("another user"));
    EXPECT_EQ(pokes, 0);
}

TEST_F(GateTest, OurOwnCallerIsServed) {
    serve(decisions.context());
    GDBusConnection* caller = connectToSessionBus();
    ASSERT_NE(caller, nullptr);
    bool answered = false;
    g_dbus_connection_call(
        caller, g_dbus_connection_get_unique_name(served), kPath, kInterface, "Poke", nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            *static_cast<bool*>(data) = reply != nullptr;
            if (reply) g_variant_unref(reply);
        },
        &answered);
    EXPECT_TRUE(runUntil([&] { return answered; }, 10));
    EXPECT_EQ(pokes, 1);
    g_object_unref(caller);
}

// A start-up holds the main thread for seconds: the gate must not need it to let a caller through.
TEST_F(GateTest, OurOwnCallerIsServedWhileTheMainContextIsNotTurned) {
    const ContextThread objectThread("gate-objects");
    // Its loop owns the context from now on, as a started program's would.
    runOnItsThread(objectThread.context(), [] {});
    serve(decisions.context(), objectThread.context());
    GDBusConnection* caller = connectToSessionBus();
    ASSERT_NE(caller, nullptr);
    // A call of its own context: the default one is not turned while it waits.
    const GVariantBox reply(g_dbus_connection_call_sync(caller, g_dbus_connection_get_unique_name(served), kPath,
                                                        kInterface, "Poke", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                        10000, nullptr, nullptr));
    EXPECT_TRUE(reply);
    EXPECT_EQ(pokes, 1);
    g_object_unref(caller);
}

} // namespace
