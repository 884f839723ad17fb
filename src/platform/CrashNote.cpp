#include "platform/CrashNote.hpp"

#include "platform/CrashRestarts.hpp"
#include "platform/GOwned.hpp"

#include <gio/gio.h>

namespace tav {

int postCrashNote(const char* body) {
    GErrorBox error;
    const auto bus = GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, into(error)));
    if (bus) {
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(TAV_APP_ID));
        // Said once, after the program's windows and tray icon went: servers keep a critical note until it is
        // closed, so it is not missed by a user who was away.
        g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(2));
        const GVariantBox reply(g_dbus_connection_call_sync(
            bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "Notify",
            g_variant_new("(susss@asa{sv}i)", "Tavloren", 0u, "tavloren", CrashRestarts::kGiveUpSummary, body,
                          g_variant_new_strv(nullptr, 0), &hints, -1),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, into(error)));
        if (reply) return 0;
    }
    g_printerr("tavloren: the desktop note that it stopped could not be posted: %s\n",
               error ? error->message : "no session bus");
    return 1;
}

} // namespace tav
