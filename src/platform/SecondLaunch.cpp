#include "platform/SecondLaunch.hpp"

#include "platform/BusCallerUid.hpp"
#include "platform/Log.hpp"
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

// Not offered: by a program from before it answered addresses on an interface of its own, or by one that let
// go of its interfaces on its way out.
bool notOffered(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
}

// The instance left the bus before it answered, or had already let go of the application's interface on its
// way out. A time-out is a hung instance: no other comes after it.
bool wentWithoutAnswering(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) || notOffered(error);
}

GVariant* callOn(GDBusConnection* bus, const std::string& owner, const std::string& appID, const char* interface,
                 const char* method, GVariant* parameters, const GVariantType* replyType, GError** error) {
    return g_dbus_connection_call_sync(bus, owner.c_str(), objectPath(appID).c_str(), interface, method, parameters,
                                       replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, error);
}

const char* kLaunchXml = R"(<node>
  <interface name="app.tavloren.Tavloren.Launch">
    <method name="Open">
      <arg type="as" name="addresses" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
      <arg type="s" name="refusal" direction="out"/>
    </method>
  </interface>
</node>)";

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

HandOver handOverToRunning(GDBusConnection* bus, const std::string& appID, const std::vector<std::string>& addresses) {
    // Sent again to the instance that comes after one that went.
    GVariantBox reopen;
    GVariantBox opened;
    GVariantBox openedOldWay;
    if (addresses.empty()) {
        reopen.reset(g_variant_ref_sink(g_variant_new("(@a{sv})", platformData())));
    } else {
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE_STRING_ARRAY);
        for (const auto& address : addresses)
            g_variant_builder_add(&uris, "s", address.c_str());
        GVariant* list = g_variant_ref_sink(g_variant_builder_end(&uris));
        opened.reset(g_variant_ref_sink(g_variant_new("(@as@a{sv})", list, platformData())));
        openedOldWay.reset(g_variant_ref_sink(g_variant_new("(@ass@a{sv})", list, "", platformData())));
        g_variant_unref(list);
    }
    std::string why = "no instance holds the name";
    std::string wentOwner;
    gint64 until = 0;
    for (;;) {
        // Addressed by its unique name, so the one that went is told apart from the one that came back.
        const std::string owner = ownerOf(bus, appID);
        if (owner.empty() || owner == wentOwner) {
            if (!until) until = g_get_monotonic_time() + gint64(kComeBackSeconds * G_USEC_PER_SEC);
            if (g_get_monotonic_time() >= until) return {HandOver::Outcome::NoAnswer, why};
            g_usleep(50'000);
            continue;
        }
        // Whoever took the name after the one that went is checked as the first holder was.
        if (!mayHandOver(askNameHolder(bus, owner), getuid()))
            return {HandOver::Outcome::NoAnswer, "the name is held by another user's process"};
        GErrorBox error;
        GVariantBox reply;
        if (addresses.empty()) {
            reply.reset(
                callOn(bus, owner, appID, "org.gtk.Application", "Activate", reopen.get(), nullptr, into(error)));
        } else {
            reply.reset(callOn(bus, owner, appID, LaunchAnswers::kInterface, "Open", opened.get(),
                               G_VARIANT_TYPE("(s)"), into(error)));
            if (!reply && notOffered(error.get())) {
                error.reset();
                reply.reset(
                    callOn(bus, owner, appID, "org.gtk.Application", "Open", openedOldWay.get(), nullptr, into(error)));
            }
        }
        if (reply) {
            const char* refusal = "";
            if (g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(s)"))) g_variant_get(reply.get(), "(&s)", &refusal);
            if (*refusal) return {HandOver::Outcome::Refused, refusal};
            return {};
        }
        why = error ? std::string(error->message) : std::string("no answer");
        if (!wentWithoutAnswering(error.get())) return {HandOver::Outcome::NoAnswer, why};
        wentOwner = owner;
        if (!until) until = g_get_monotonic_time() + gint64(kComeBackSeconds * G_USEC_PER_SEC);
        if (g_get_monotonic_time() >= until) return {HandOver::Outcome::NoAnswer, why};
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

LaunchAnswers::LaunchAnswers(GDBusConnection* connection, const std::string& appID, Open open)
    : open_(std::move(open)) {
    const GBox<GDBusNodeInfo, g_dbus_node_info_unref> node(g_dbus_node_info_new_for_xml(kLaunchXml, nullptr));
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
           GDBusMethodInvocation* invocation, gpointer data) {
            GVariant* list = nullptr;
            GVariant* platformData = nullptr;
            g_variant_get(parameters, "(@as@a{sv})", &list, &platformData);
            const GVariantBox heldList(list);
            const GVariantBox heldData(platformData);
            std::vector<std::string> addresses;
            GVariantIter iter;
            g_variant_iter_init(&iter, list);
            const char* address = nullptr;
            while (g_variant_iter_next(&iter, "&s", &address))
                addresses.emplace_back(address);
            const std::string refusal = static_cast<LaunchAnswers*>(data)->open_(addresses, platformData);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", refusal.c_str()));
        },
        nullptr,
        nullptr,
        {}};
    GErrorBox error;
    registration_ = g_dbus_connection_register_object(connection, objectPath(appID).c_str(), node->interfaces[0],
                                                      &vtable, this, nullptr, into(error));
    if (!registration_) {
        log::warning(std::string("Launches are answered the old way, without why an address was refused: ") +
                     (error ? error->message : ""));
        return;
    }
    connection_ = GRef<GDBusConnection>::retain(connection);
}

LaunchAnswers::~LaunchAnswers() {
    if (registration_) g_dbus_connection_unregister_object(connection_.get(), registration_);
}

} // namespace tav
