#include "platform/BusCallerUid.hpp"

#include "platform/GOwned.hpp"

#include <gio/gio.h>

#include <memory>

namespace tav {

CallerVerdict callerVerdict(std::optional<std::uint32_t> callerUid, std::uint32_t ownUid) {
    if (!callerUid) return CallerVerdict::userUnknown;
    return *callerUid == ownUid ? CallerVerdict::allowed : CallerVerdict::anotherUser;
}

bool callerAllowed(std::optional<std::uint32_t> callerUid, std::uint32_t ownUid) {
    return callerVerdict(callerUid, ownUid) == CallerVerdict::allowed;
}

void askCallerUid(GDBusConnection* connection, const std::string& sender,
                  std::function<void(std::optional<std::uint32_t>)> answered) {
    using Answered = std::function<void(std::optional<std::uint32_t>)>;
    g_dbus_connection_call(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixUser",
        g_variant_new("(s)", sender.c_str()), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Answered> answered(static_cast<Answered*>(data));
            const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
            std::optional<std::uint32_t> uid;
            if (reply) {
                guint32 value = 0;
                g_variant_get(reply.get(), "(u)", &value);
                uid = value;
            }
            (*answered)(uid);
        },
        new Answered(std::move(answered)));
}

NameHolder askNameHolder(GDBusConnection* connection, const std::string& name) {
    GErrorBox error;
    const GVariantBox reply(g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixUser",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, into(error)));
    if (reply) {
        guint32 uid = 0;
        g_variant_get(reply.get(), "(u)", &uid);
        return {true, uid};
    }
    if (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) return {false, {}};
    return {true, std::nullopt};
}

bool mayHandOver(const NameHolder& holder, std::uint32_t ownUid) {
    return !holder.held || callerAllowed(holder.uid, ownUid);
}

} // namespace tav
