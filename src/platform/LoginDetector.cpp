/*
 * Works out when the user's login session began and compares that with the wall clock. The
 * question goes first to logind over the system bus, through blocking calls that turn a failure
 * into an empty result, so a missing bus, session or property ends in the same fallback: a scan of
 * the utmpx records. Both sources give microseconds since 1970, the unit of g_get_real_time, so
 * the two can be subtracted directly.
 */
#include "platform/LoginDetector.hpp"

#include "platform/GOwned.hpp"

#include <gio/gio.h>

#include <pwd.h>
#include <string.h>
#include <unistd.h>
#include <utmpx.h>

#include <string>

namespace tav {

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";

// Null stands for every failure, a timeout or a reply of another type included, since the error is
// dropped. One lookup makes at most four such calls in turn, so the per-call limits can add up to
// about two seconds.
GVariantBox call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
                 GVariant* parameters, const char* replyType) {
    return GVariantBox(g_dbus_connection_call_sync(bus, kLogin, path, interface, method, parameters,
                                                   G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                   LoginDetector::kCallTimeoutMillis, nullptr, nullptr));
}

// The value of one property, or null.
GVariantBox property(GDBusConnection* bus, const std::string& path, const char* interface, const char* name) {
    const GVariantBox reply = call(bus, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                                   g_variant_new("(ss)", interface, name), "(v)");
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    // The format hands out a new reference to the inner value, which the returned box then owns.
    g_variant_get(reply.get(), "(v)", &value);
    return GVariantBox(value);
}

std::optional<std::string> objectPath(const GVariantBox& reply) {
    if (!reply) return std::nullopt;
    const char* path = nullptr;
    // The & borrows the text from the reply, so it is copied before the reply can go.
    g_variant_get(reply.get(), "(&o)", &path);
    return std::string(path);
}

// A process started outside the login session's scope (a user service) has no session of its own; the
// user's display session is the one that logged in.
std::optional<std::string> sessionPath(GDBusConnection* bus) {
    if (auto own = objectPath(call(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "GetSessionByPID",
                                   g_variant_new("(u)", guint32(getpid())), "(o)")))
        return own;
    auto user = objectPath(call(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "GetUser",
                                g_variant_new("(u)", guint32(getuid())), "(o)"));
    if (!user) return std::nullopt;
    const GVariantBox display = property(bus, *user, "org.freedesktop.login1.User", "Display");
    if (!display) return std::nullopt;
    std::optional<std::string> path;
    // Checked first because g_variant_get requires a format that fits the value's type.
    if (g_variant_is_of_type(display.get(), G_VARIANT_TYPE("(so)"))) {
        const char* id = nullptr;
        const char* object = nullptr;
        g_variant_get(display.get(), "(&s&o)", &id, &object);
        // An empty id means the user has no display session.
        if (id && *id) path = object;
    }
    return path;
}

std::optional<std::int64_t> fromLogind() {
    const auto bus = GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr));
    if (!bus) return std::nullopt;
    std::optional<std::int64_t> start;
    if (auto session = sessionPath(bus.get())) {
        if (const GVariantBox stamp = property(bus.get(), *session, "org.freedesktop.login1.Session", "Timestamp")) {
            if (g_variant_is_of_type(stamp.get(), G_VARIANT_TYPE_UINT64) && g_variant_get_uint64(stamp.get()) > 0)
                start = std::int64_t(g_variant_get_uint64(stamp.get()));
        }
    }
    return start;
}

std::optional<std::int64_t> fromUtmpx() {
    const passwd* user = getpwuid(getuid());
    if (!user || !user->pw_name) return std::nullopt;
    const std::string name = user->pw_name;
    std::optional<std::int64_t> latest;
    // The utmpx cursor is shared by the whole process: rewind before reading, close after, and let
    // no other thread walk it meanwhile.
    setutxent();
    while (const utmpx* entry = getutxent()) {
        if (entry->ut_type != USER_PROCESS) continue;
        // ut_user is a fixed array that may be full without a terminating zero, so its length is
        // bounded before the bytes are compared.
        if (strnlen(entry->ut_user, sizeof entry->ut_user) != name.size() ||
            name.compare(0, name.size(), entry->ut_user, name.size()) != 0)
            continue;
        const std::int64_t at = std::int64_t(entry->ut_tv.tv_sec) * 1'000'000 + entry->ut_tv.tv_usec;
        if (!latest || at > *latest) latest = at;
    }
    endutxent();
    return latest;
}

} // namespace

bool LoginDetector::justLoggedIn(std::optional<std::int64_t> loginMicros, std::int64_t nowMicros) {
    if (!loginMicros) return false;
    // A login at 1'000'000'000 passes at 1'089'999'999 (89'999'999 since) and fails at
    // 1'090'000'000, exactly the window. A clock set back makes the difference negative.
    const std::int64_t since = nowMicros - *loginMicros;
    return since >= 0 && since < kWindowMicros;
}

std::optional<std::int64_t> LoginDetector::sessionStartMicros() {
    if (auto start = fromLogind()) return start;
    return fromUtmpx();
}

bool LoginDetector::isJustLoggedIn() { return justLoggedIn(sessionStartMicros(), g_get_real_time()); }

} // namespace tav
