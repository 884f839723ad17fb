/*
 * Answers the notification calls a program makes over the bus and keeps what arrived for a test to
 * read. Calls come in through onCall, which counts them and, for a posted note, stores its
 * contents, its number and its sender. The getters hand out copies of those records, so a test can
 * walk them while new calls arrive. Signals go the other way, with posterOf picking the receiver
 * from the stored senders. One mutex guards the records, and the object is exported before start
 * claims the name.
 */
#include "support/FakeNotificationServer.hpp"

namespace tav::test {
namespace {

constexpr const char* path = "/org/freedesktop/Notifications";

constexpr const char* introspection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/><arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

// Takes over the caller's one reference, or sinks a floating one, so the shared pointer owns
// exactly one and releases it at the end. Null gives an empty pointer.
std::shared_ptr<GVariant> hold(GVariant* value) {
    return value ? std::shared_ptr<GVariant>(g_variant_take_ref(value), g_variant_unref) : nullptr;
}

} // namespace

// The lookup asks for no particular type, so a hint of the wrong type is still returned and the
// caller has to check it. An absent name and a note without hints both give null.
std::shared_ptr<GVariant> ReceivedNotification::hint(const std::string& name) const {
    return hints ? hold(g_variant_lookup_value(hints.get(), name.c_str(), nullptr)) : nullptr;
}

FakeNotificationServer::FakeNotificationServer(std::vector<std::string> capabilities)
    : capabilities_(std::move(capabilities)) {
    exportObject(path, introspection);
}

FakeNotificationServer::~FakeNotificationServer() { stop(); }

bool FakeNotificationServer::start() { return ownName(busName); }

std::vector<ReceivedNotification> FakeNotificationServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::uint32_t> FakeNotificationServer::closeRequests() const {
    std::lock_guard lock(mutex_);
    return closeRequests_;
}

std::string FakeNotificationServer::posterOf(std::uint32_t id) const {
    // The mode is atomic and can be read before the lock. An unknown number gives the same empty
    // name as this mode.
    if (signals_ == Signals::toEveryone) return "";
    std::lock_guard lock(mutex_);
    const auto poster = posters_.find(id);
    return poster == posters_.end() ? "" : poster->second;
}

void FakeNotificationServer::invokeAction(std::uint32_t id, const std::string& action) {
    emitSignal(posterOf(id), path, busName, "ActionInvoked", g_variant_new("(us)", id, action.c_str()));
}

void FakeNotificationServer::closeByServer(std::uint32_t id, std::uint32_t reason) {
    emitSignal(posterOf(id), path, busName, "NotificationClosed", g_variant_new("(uu)", id, reason));
}

int FakeNotificationServer::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

GVariant* FakeNotificationServer::onCall(const std::string& sender, const std::string&, const std::string& method,
                                         GVariant* parameters) {
    {
        // The lock ends with this block because the branches below take the same mutex again, and
        // a std::mutex locked twice by one thread would deadlock.
        std::lock_guard lock(mutex_);
        ++calls_;
    }
    if (method == "GetCapabilities") {
        GVariantBuilder caps;
        g_variant_builder_init(&caps, G_VARIANT_TYPE("as"));
        for (const auto& cap : capabilities_)
            g_variant_builder_add(&caps, "s", cap.c_str());
        return g_variant_new("(as)", &caps);
    }
    if (method == "GetServerInformation") return g_variant_new("(ssss)", "fake", "tests", "1", "1.2");
    if (method == "CloseNotification") {
        std::uint32_t id = 0;
        g_variant_get(parameters, "(u)", &id);
        std::lock_guard lock(mutex_);
        // Only the request is noted. No NotificationClosed follows until the test calls
        // closeByServer.
        closeRequests_.push_back(id);
        return g_variant_new("()");
    }
    if (method == "Notify") {
        ReceivedNotification n;
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        GVariantIter* actions = nullptr;
        GVariant* hints = nullptr;
        // The "&s" strings point into parameters and are copied below. The actions iterator must
        // be freed here, while "@a{sv}" yields a reference that hold takes over.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &n.replacesId, &icon, &summary, &body, &actions, &hints,
                      &n.expireTimeout);
        n.appName = app;
        n.appIcon = icon;
        n.summary = summary;
        n.body = body;
        const char* action = nullptr;
        while (g_variant_iter_next(actions, "&s", &action))
            n.actions.emplace_back(action);
        g_variant_iter_free(actions);
        n.hints = hold(hints);
        std::lock_guard lock(mutex_);
        // A replacing note keeps its number and uses up no new one: replacesId 0, 0, 1 gives ids
        // 1, 2, 1, and the next fresh note gets 3. Each is appended to received_, so id 1 is then
        // listed twice.
        n.id = n.replacesId ? n.replacesId : nextId_++;
        posters_[n.id] = sender;
        received_.push_back(n);
        return g_variant_new("(u)", n.id);
    }
    return nullptr;
}

} // namespace tav::test
