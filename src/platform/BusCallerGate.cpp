#include "platform/BusCallerGate.hpp"

#include "platform/BusCallerUid.hpp"
#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "platform/RepeatedLines.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace tav {

namespace {

constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";

// Ping and the machine's id, answered by GDBus itself, tell another user nothing.
bool ungated(const char* interface) { return interface && std::strcmp(interface, "org.freedesktop.DBus.Peer") == 0; }

std::string callName(GDBusMessage* call) {
    const char* interface = g_dbus_message_get_interface(call);
    const char* member = g_dbus_message_get_member(call);
    return std::string(interface ? interface : "") + "." + (member ? member : "");
}

bool expectsReply(GDBusMessage* call) {
    return (g_dbus_message_get_flags(call) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED) == 0;
}

} // namespace

struct BusCallerGate::State : std::enable_shared_from_this<BusCallerGate::State> {
    GRef<GDBusConnection> connection;
    GMainContext* decisions = nullptr;
    std::string ownName;
    guint filter = 0;
    // The filter runs on the bus's worker thread; the rest on the decisions' thread.
    std::mutex mutex;
    std::map<std::string, CallerVerdict> verdicts;                  // unique names are never reused
    std::map<std::string, std::vector<GRef<GDBusMessage>>> waiting; // sender → held calls, in arrival order

    static GDBusMessage* filterCall(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data);
    void ask(const std::string& sender);
    void decide(const std::string& sender, CallerVerdict verdict);
    void forward(const GRef<GDBusMessage>& call);
    void refuse(GDBusMessage* call);
};

namespace {

// What each asynchronous step holds: the gate may go meanwhile.
struct Step {
    std::weak_ptr<BusCallerGate::State> state;
    std::string sender;
    GRef<GDBusMessage> call;
};

} // namespace

GDBusMessage* BusCallerGate::State::filterCall(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                               gpointer data) {
    const auto self = static_cast<std::weak_ptr<State>*>(data)->lock();
    if (!self || !incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
        return message;
    if (ungated(g_dbus_message_get_interface(message))) return message;
    const char* senderText = g_dbus_message_get_sender(message);
    const std::string sender = senderText ? senderText : "";
    std::lock_guard lock(self->mutex);
    // Our own copies of calls already let through.
    if (!sender.empty() && sender == self->ownName) return message;
    const auto verdict = self->verdicts.find(sender);
    const bool queued = self->waiting.count(sender) != 0;
    if (verdict != self->verdicts.end() && verdict->second == CallerVerdict::allowed && !queued) return message;
    // Held, the filter's reference with it; answered from the decisions' thread. A source rather than
    // g_main_context_invoke, which would run the question here on the bus's thread whenever it could take
    // the context.
    self->waiting[sender].push_back(GRef<GDBusMessage>::adopt(message));
    if (!queued) {
        const GSourceBox source(g_idle_source_new());
        g_source_set_callback(
            source.get(),
            +[](gpointer data) -> gboolean {
                const auto* step = static_cast<Step*>(data);
                if (const auto state = step->state.lock()) state->ask(step->sender);
                return G_SOURCE_REMOVE;
            },
            new Step{self->weak_from_this(), sender, nullptr}, +[](gpointer data) { delete static_cast<Step*>(data); });
        g_source_attach(source.get(), self->decisions);
    }
    return nullptr;
}

void BusCallerGate::State::ask(const std::string& sender) {
    std::optional<CallerVerdict> known;
    {
        std::lock_guard lock(mutex);
        if (const auto verdict = verdicts.find(sender); verdict != verdicts.end()) known = verdict->second;
    }
    // Calls held after a verdict follow it.
    if (known) return decide(sender, *known);
    if (sender.empty()) return decide(sender, CallerVerdict::userUnknown);
    askCallerUid(connection.get(), sender, [weak = weak_from_this(), sender](std::optional<std::uint32_t> uid) {
        if (const auto state = weak.lock()) state->decide(sender, callerVerdict(uid, getuid()));
    });
}

void BusCallerGate::State::decide(const std::string& sender, CallerVerdict verdict) {
    std::vector<GRef<GDBusMessage>> calls;
    {
        std::lock_guard lock(mutex);
        verdicts[sender] = verdict;
        if (auto held = waiting.find(sender); held != waiting.end()) {
            calls = std::move(held->second);
            waiting.erase(held);
        }
    }
    for (const auto& call : calls) {
        switch (verdict) {
        case CallerVerdict::allowed:
            forward(call);
            continue;
        case CallerVerdict::anotherUser:
            RepeatedLines::shared().warning("Refused D-Bus calls from another user",
                                            "A D-Bus call from another user was refused: " + callName(call.get()));
            break;
        case CallerVerdict::userUnknown:
            RepeatedLines::shared().warning("Refused D-Bus calls from callers of unknown user",
                                            "A D-Bus call was refused: the bus named no user for its caller, "
                                            "which had left: " +
                                                callName(call.get()));
            break;
        }
        refuse(call.get());
    }
}

void BusCallerGate::State::refuse(GDBusMessage* call) {
    if (!expectsReply(call)) return;
    const auto error = GRef<GDBusMessage>::adopt(
        g_dbus_message_new_method_error_literal(call, kAccessDenied, "Not this user's caller"));
    g_dbus_connection_send_message(connection.get(), error.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
}

// The call goes to its object as ours, through the bus; the object's answer goes back to the caller.
void BusCallerGate::State::forward(const GRef<GDBusMessage>& call) {
    GErrorBox error;
    const auto copy = GRef<GDBusMessage>::adopt(g_dbus_message_copy(call.get(), into(error)));
    if (!copy) {
        log::warning(std::string("A D-Bus call could not be passed on: ") + (error ? error->message : ""));
        return;
    }
    g_dbus_message_set_destination(copy.get(), ownName.c_str());
    g_dbus_message_set_sender(copy.get(), nullptr);
    g_dbus_message_set_flags(
        copy.get(), GDBusMessageFlags(g_dbus_message_get_flags(copy.get()) & ~G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED));
    g_dbus_connection_send_message_with_reply(
        connection.get(), copy.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, -1, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Step> step(static_cast<Step*>(data));
            GErrorBox error;
            const auto reply = GRef<GDBusMessage>::adopt(
                g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(source), result, into(error)));
            const auto state = step->state.lock();
            if (state && expectsReply(step->call.get())) {
                GDBusMessage* call = step->call.get();
                GRef<GDBusMessage> answer;
                if (!reply) {
                    answer = GRef<GDBusMessage>::adopt(g_dbus_message_new_method_error_literal(
                        call, "org.freedesktop.DBus.Error.Failed", error ? error->message : "no answer"));
                } else if (g_dbus_message_get_message_type(reply.get()) == G_DBUS_MESSAGE_TYPE_ERROR) {
                    const char* name = g_dbus_message_get_error_name(reply.get());
                    answer = GRef<GDBusMessage>::adopt(g_dbus_message_new_method_error_literal(
                        call, name ? name : "org.freedesktop.DBus.Error.Failed", ""));
                    g_dbus_message_set_body(answer.get(), g_dbus_message_get_body(reply.get()));
                } else {
                    answer = GRef<GDBusMessage>::adopt(g_dbus_message_new_method_reply(call));
                    g_dbus_message_set_body(answer.get(), g_dbus_message_get_body(reply.get()));
                }
                g_dbus_connection_send_message(state->connection.get(), answer.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                               nullptr, nullptr);
            }
        },
        new Step{weak_from_this(), {}, call});
}

BusCallerGate::BusCallerGate(GDBusConnection* connection, GMainContext* decisions) : state_(std::make_shared<State>()) {
    state_->connection = GRef<GDBusConnection>::retain(connection);
    state_->decisions = decisions;
    const char* own = g_dbus_connection_get_unique_name(connection);
    state_->ownName = own ? own : "";
    state_->filter = g_dbus_connection_add_filter(
        connection, &State::filterCall, new std::weak_ptr<State>(state_),
        +[](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
}

BusCallerGate::~BusCallerGate() {
    g_dbus_connection_remove_filter(state_->connection.get(), state_->filter);
    std::lock_guard lock(state_->mutex);
    state_->waiting.clear();
}

} // namespace tav
