#include "platform/SecondLaunch.hpp"

#include "platform/GOwned.hpp"

#include <gio/gio.h>

#include <cstdlib>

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
    GVariant* parameters = nullptr;
    if (addresses.empty()) {
        parameters = g_variant_new("(@a{sv})", platformData());
    } else {
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE_STRING_ARRAY);
        for (const auto& address : addresses)
            g_variant_builder_add(&uris, "s", address.c_str());
        parameters = g_variant_new("(ass@a{sv})", &uris, "", platformData());
    }
    GErrorBox error;
    const GVariantBox reply(g_dbus_connection_call_sync(
        bus, appID.c_str(), objectPath(appID).c_str(), "org.gtk.Application", addresses.empty() ? "Activate" : "Open",
        parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, into(error)));
    if (reply) return std::nullopt;
    return error ? std::string(error->message) : std::string("no answer");
}

} // namespace tav
