/*
 * Gives a test a second party on the session bus: a thread runs a GLib main loop on a private
 * context, and setup and teardown are handed to it through `runOnPeer`. Names and objects are
 * registered there because GDBus delivers callbacks to the context that is thread-default at
 * registration, so `dispatch`, and through it `onCall`, run on that thread. An incoming call ends
 * as a reply, an error or, once the peer is silent, a kept invocation. `stop` undoes all this
 * while the loop still turns.
 */
#include "support/BusPeer.hpp"

#include <stdexcept>

namespace tav::test {

BusPeer::BusPeer() {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] {
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        g_main_context_pop_thread_default(context_);
    });
    runOnPeer([this] {
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!address) return;
        // Opened by address because g_bus_get_sync would hand out the connection shared by the
        // whole process; this one gets a unique name of its own. The message-bus flag makes GDBus
        // say Hello, which is what earns that name.
        connection_ =
            g_dbus_connection_new_for_address_sync(address,
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        g_free(address);
    });
    if (!connection_) throw std::runtime_error("test peer cannot reach the session bus");
}

BusPeer::~BusPeer() { stop(); }

// A second call, such as the base destructor's after a derived one, finds the thread joined and
// returns. The cleanup needs a running loop, so it precedes the quit; loop and context are
// released after the join because the thread uses them until then.
void BusPeer::stop() {
    if (!thread_.joinable()) return;
    runOnPeer([this] {
        for (guint id : registrations_)
            g_dbus_connection_unregister_object(connection_, id);
        registrations_.clear();
        for (GDBusMethodInvocation* invocation : unanswered_)
            g_object_unref(invocation);
        unanswered_.clear();
        if (ownerId_) g_bus_unown_name(ownerId_);
        ownerId_ = 0;
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_clear_object(&connection_);
    });
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void BusPeer::runOnPeer(const std::function<void()>& action) {
    struct Job {
        const std::function<void()>* action;
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    } job{&action};
    // Called on the peer's own thread, this runs the action at once, as that thread owns the
    // context, and the wait below ends immediately. From another thread it queues the action.
    g_main_context_invoke(
        context_,
        [](gpointer data) -> gboolean {
            auto* j = static_cast<Job*>(data);
            (*j->action)();
            std::lock_guard lock(j->mutex);
            j->finished = true;
            // Notified with the mutex held: `job` lives on the caller's stack, and the caller
            // could otherwise return and destroy it before notify_all is through.
            j->done.notify_all();
            return G_SOURCE_REMOVE;
        },
        &job);
    std::unique_lock lock(job.mutex);
    job.done.wait(lock, [&] { return job.finished; });
}

bool BusPeer::ownName(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        // Cleared before the request, or the answer to an earlier one would end the wait below at
        // once.
        nameState_ = 0;
    }
    runOnPeer([&] {
        ownerId_ = g_bus_own_name_on_connection(
            connection_, name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
            [](GDBusConnection*, const char*, gpointer self) {
                auto* peer = static_cast<BusPeer*>(self);
                std::lock_guard lock(peer->mutex_);
                peer->nameState_ = 1;
                peer->changed_.notify_all();
            },
            [](GDBusConnection*, const char*, gpointer self) {
                auto* peer = static_cast<BusPeer*>(self);
                std::lock_guard lock(peer->mutex_);
                peer->nameState_ = -1;
                peer->changed_.notify_all();
            },
            this, nullptr);
    });
    std::unique_lock lock(mutex_);
    // Without an answer in ten seconds the state is still 0, which the caller sees as false, just
    // like a refusal.
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return nameState_ != 0; });
    return nameState_ == 1;
}

void BusPeer::releaseName() {
    runOnPeer([this] {
        if (ownerId_) g_bus_unown_name(ownerId_);
        ownerId_ = 0;
        // Flush so the release reaches the bus before the caller goes on.
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    });
}

void BusPeer::exportObject(const std::string& path, const std::string& introspectionXml) {
    runOnPeer([&] {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspectionXml.c_str(), nullptr);
        if (!node) g_error("bad introspection XML in a test peer");
        static const GDBusInterfaceVTable vtable = {&BusPeer::dispatch, nullptr, nullptr, {}};
        for (GDBusInterfaceInfo** info = node->interfaces; *info; ++info) {
            registrations_.push_back(
                g_dbus_connection_register_object(connection_, path.c_str(), *info, &vtable, this, nullptr, nullptr));
        }
        g_dbus_node_info_unref(node);
    });
}

void BusPeer::emitSignal(const std::string& destination, const std::string& path, const std::string& interface,
                         const std::string& name, GVariant* parameters) {
    // Sent from the calling thread. An empty destination becomes null, which broadcasts the
    // signal.
    g_dbus_connection_emit_signal(connection_, destination.empty() ? nullptr : destination.c_str(), path.c_str(),
                                  interface.c_str(), name.c_str(), parameters, nullptr);
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
}

std::string BusPeer::uniqueName() const { return g_dbus_connection_get_unique_name(connection_); }

void BusPeer::dispatch(GDBusConnection*, const char* sender, const char*, const char* interface, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* peer = static_cast<BusPeer*>(self);
    GVariant* reply = peer->onCall(sender ? sender : "", interface, method, parameters);
    if (peer->silent_) {
        // No reply is sent to consume the value, so a floating one is sunk first and then freed by
        // the unref.
        if (reply) g_variant_unref(g_variant_ref_sink(reply));
        peer->unanswered_.push_back(invocation); // its reference is ours until a reply, which never comes
        return;
    }
    if (reply) {
        g_dbus_method_invocation_return_value(invocation, reply);
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "refused by test");
    }
}

} // namespace tav::test
