#include "platform/SecondLaunch.hpp"

#include "platform/BusCallerUid.hpp"
#include "platform/GOwned.hpp"
#include "platform/ProgramClaim.hpp"

#include <gio/gio.h>

#include <cstdlib>

#include <unistd.h>

namespace tav {

namespace {

// Where GApplication exports its interfaces: "/" and the id with its dots as slashes.
std::string objectPath(const std::string& appID) {
    std::string path = "/" + appID;
    for (char& c : path) {
        if (c == '.') c = '/';
        if (c == '-') c = '_';
    }
    return path;
}

// As a remote GApplication sends it: the launch's startup notification, so the window it brings up may take
// the focus.
GVariant* platformData() {
    GVariantBuilder data;
    g_variant_builder_init(&data, G_VARIANT_TYPE_VARDICT);
    const char* startupID = std::getenv("DESKTOP_STARTUP_ID");
    if (startupID && *startupID && g_utf8_validate(startupID, -1, nullptr))
        g_variant_builder_add(&data, "{sv}", "desktop-startup-id", g_variant_new_string(startupID));
    return g_variant_builder_end(&data);
}

// Who holds the name now; empty when no one does.
std::string ownerOf(GDBusConnection* bus, const std::string& appID) {
    const GVariantBox reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
        g_variant_new("(s)", appID.c_str()), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    const char* owner = nullptr;
    if (reply) g_variant_get(reply.get(), "(&s)", &owner);
    return owner ? owner : "";
}

// The instance left the bus before it answered, or had already let go of the application's interface on its
// way out. A time-out is a hung instance: no other comes after it.
bool wentWithoutAnswering(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
}

} // namespace

std::vector<std::string> launchAddresses(const std::vector<std::string>& arguments) {
    std::vector<std::string> addresses;
    for (const auto& argument : arguments) {
        const auto file = GRef<GFile>::adopt(g_file_new_for_commandline_arg(argument.c_str()));
        const GChars uri(g_file_get_uri(file.get()));
        addresses.emplace_back(uri.get());
    }
    return addresses;
}

std::optional<std::string> handOverToRunning(GDBusConnection* bus, const std::string& appID,
                                             const std::vector<std::string>& addresses) {
    GVariant* made = nullptr;
    if (addresses.empty()) {
        made = g_variant_new("(@a{sv})", platformData());
    } else {
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE_STRING_ARRAY);
        for (const auto& address : addresses)
            g_variant_builder_add(&uris, "s", address.c_str());
        made = g_variant_new("(ass@a{sv})", &uris, "", platformData());
    }
    // Sent again to the instance that comes after one that went.
    const GVariantBox parameters(g_variant_ref_sink(made));
    std::string why = "no instance holds the name";
    std::string wentOwner;
    gint64 until = 0;
    for (;;) {
        // Addressed by its unique name, so the one that went is told apart from the one that came back.
        const std::string owner = ownerOf(bus, appID);
        if (owner.empty() || owner == wentOwner) {
            if (!until) until = g_get_monotonic_time() + gint64(kComeBackSeconds * G_USEC_PER_SEC);
            if (g_get_monotonic_time() >= until) return why;
            g_usleep(50'000);
            continue;
        }
        // Whoever took the name after the one that went is checked as the first holder was.
        if (!mayHandOver(askNameHolder(bus, owner), getuid())) return "the name is held by another user's process";
        GErrorBox error;
        const GVariantBox reply(
            g_dbus_connection_call_sync(bus, owner.c_str(), objectPath(appID).c_str(), "org.gtk.Application",
                                        addresses.empty() ? "Activate" : "Open", parameters.get(), nullptr,
                                        G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, into(error)));
        if (reply) return std::nullopt;
        why = error ? std::string(error->message) : std::string("no answer");
        if (!wentWithoutAnswering(error.get())) return why;
        wentOwner = owner;
        if (!until) until = g_get_monotonic_time() + gint64(kComeBackSeconds * G_USEC_PER_SEC);
        if (g_get_monotonic_time() >= until) return why;
    }
}

ProgramFound waitForTheProgram(GDBusConnection* bus, const std::string& appID) {
    gint64 until = 0;
    for (;;) {
        if (claimTheProgram()) return ProgramFound::ClaimedHere;
        if (!ownerOf(bus, appID).empty()) return ProgramFound::OnTheBus;
        if (!until) {
            // Said where the launch's caller reads, as its other words are: it may wait seconds.
            g_printerr("tavloren: Tavloren is starting, quitting or being started again after a crash; this launch "
                       "waits for it\n");
            until = g_get_monotonic_time() + gint64(kComeBackSeconds * G_USEC_PER_SEC);
        }
        if (g_get_monotonic_time() >= until) return ProgramFound::NotInTime;
        g_usleep(50'000);
    }
}

} // namespace tav
