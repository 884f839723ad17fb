/*
 * Puts one method on a D-Bus object and answers it through the callback given at construction. A
 * call passes two gates before answer_ runs: it must have a bus sender, and the bus must name that
 * sender's user as this process's own. The second gate is asynchronous, so the service may be gone
 * when the reply comes, and the life token is looked at first. Each invocation is completed once
 * on whichever path it takes, as its caller waits for that.
 */
#include "platform/ExternalQueryService.hpp"

#include "platform/BusCallerUid.hpp"
#include "platform/Log.hpp"

#include <gio/gio.h>
#include <unistd.h>

namespace tav {

namespace {

const char* kIntrospection = R"(<node>
  <interface name="app.tavloren.Tavloren.TimingSupport">
    <method name="FocusedWorkspaceTooltip">
      <arg type="v" name="tooltip" direction="out"/>
    </method>
  </interface>
</node>)";

} // namespace

ExternalQueryService::ExternalQueryService(Answer answer) : answer_(std::move(answer)) {}

ExternalQueryService::~ExternalQueryService() { unexport(); }

bool ExternalQueryService::exportOnApplication() {
    GApplication* app = g_application_get_default();
    GDBusConnection* connection = app ? g_application_get_dbus_connection(app) : nullptr;
    const char* path = app ? g_application_get_dbus_object_path(app) : nullptr;
    if (!connection || !path) {
        log::info("No D-Bus connection: the workspace query is not offered");
        return false;
    }
    return exportOn(connection, path);
}

// Exporting again moves the object: the old registration is dropped first, so at most one exists.
// If the new one fails, none is left.
bool ExternalQueryService::exportOn(GDBusConnection* connection, const std::string& objectPath) {
    unexport();
    const GBox<GDBusNodeInfo, g_dbus_node_info_unref> node(g_dbus_node_info_new_for_xml(kIntrospection, nullptr));
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection* connection, const char* sender, const char*, const char*, const char*, GVariant*,
           GDBusMethodInvocation* invocation, gpointer data) {
            auto* service = static_cast<ExternalQueryService*>(data);
            // Without a sender name, as on a connection with no bus behind it, there is nobody to
            // ask the bus about.
            if (!sender) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                           "Only callers on the session bus may ask");
                return;
            }
            // Asked of the bus without waiting: the main loop goes on meanwhile.
            askCallerUid(connection, sender,
                         [service, alive = service->alive_.watch(), invocation](std::optional<std::uint32_t> uid) {
                             // The order matters: service may be used only after the life check
                             // has passed.
                             if (alive.ended() || !callerAllowed(uid, getuid())) {
                                 g_dbus_method_invocation_return_dbus_error(
                                     invocation, "org.freedesktop.DBus.Error.AccessDenied", "Not this user's caller");
                                 return;
                             }
                             // Asked only now, so a refused caller never causes the query to run.
                             const auto answer = service->answer_();
                             GVariant* value = nullptr;
                             // The variant holds an array of two strings when there is an answer
                             // and a single string when there is none, so callers tell the cases
                             // apart by type.
                             if (answer) {
                                 const char* texts[] = {answer->first.c_str(), answer->second.c_str()};
                                 value = g_variant_new_strv(texts, 2);
                             } else {
                                 value = g_variant_new_string("");
                             }
                             g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
                         });
        },
        nullptr,
        nullptr,
        {}};
    GErrorBox error;
    registration_ = g_dbus_connection_register_object(connection, objectPath.c_str(), node->interfaces[0], &vtable,
                                                      this, nullptr, into(error));
    if (!registration_) {
        log::warning(std::string("The workspace query could not be offered: ") + (error ? error->message : ""));
        return false;
    }
    // Kept only on success, so a nonzero registration_ always has its connection for unexport().
    connection_ = GRef<GDBusConnection>::retain(connection);
    return true;
}

void ExternalQueryService::unexport() {
    // Unregistered before the connection is released; with nothing exported this does nothing, so
    // it may be called repeatedly.
    if (registration_) g_dbus_connection_unregister_object(connection_.get(), registration_);
    registration_ = 0;
    connection_.reset();
}

} // namespace tav
