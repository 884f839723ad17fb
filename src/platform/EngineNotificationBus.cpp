#include "platform/EngineNotificationBus.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "platform/TextBound.hpp"

#include <gio/gio.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace tav {

namespace {

constexpr const char* kServerPath = "/org/freedesktop/Notifications";
constexpr const char* kServerInterface = "org.freedesktop.Notifications";

bool equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

GQuark programCallQuark() { return g_quark_from_static_string("tav-program-notification-call"); }

bool callToServer(GDBusMessage* message) {
    return g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL &&
           equal(g_dbus_message_get_path(message), kServerPath) &&
           equal(g_dbus_message_get_interface(message), kServerInterface);
}

// Closing a note goes to the server as it is: the engine only ever closes one by the number the server gave.
bool answeredHere(const char* member) { return equal(member, "GetCapabilities") || equal(member, "Notify"); }

void reply(GDBusConnection* connection, GDBusMessage* call, GVariant* body) {
    const auto answer = GRef<GDBusMessage>::adopt(g_dbus_message_new_method_reply(call));
    g_dbus_message_set_body(answer.get(), body);
    g_dbus_connection_send_message(connection, answer.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
}

void refuse(GDBusConnection* connection, GDBusMessage* call) {
    const auto answer = GRef<GDBusMessage>::adopt(
        g_dbus_message_new_method_error_literal(call, "org.freedesktop.DBus.Error.InvalidArgs", "Not a notification"));
    g_dbus_connection_send_message(connection, answer.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
}

// One Notify call of the engine, waiting for the program's word. Only the answer is kept, not the call, which
// carries the page's texts whole however long.
class HeldNote {
  public:
    HeldNote(GRef<GDBusConnection> connection, GDBusMessage* call)
        : connection_(std::move(connection)),
          answer_(GRef<GDBusMessage>::adopt(g_dbus_message_new_method_reply(call))) {}
    ~HeldNote() { answer(0); }
    HeldNote(const HeldNote&) = delete;
    HeldNote& operator=(const HeldNote&) = delete;

    void answer(std::uint32_t desktopID) {
        if (answered_) return;
        answered_ = true;
        deadline.cancel();
        g_dbus_message_set_body(answer_.get(), g_variant_new("(u)", desktopID));
        g_dbus_connection_send_message(connection_.get(), answer_.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                       nullptr);
    }

    TimerHandle deadline;

  private:
    GRef<GDBusConnection> connection_;
    GRef<GDBusMessage> answer_;
    bool answered_ = false;
};

} // namespace

struct EngineNotificationBus::State : std::enable_shared_from_this<EngineNotificationBus::State> {
    State(Scheduler& scheduler, Limits limits, Handler handler, GaveUp gaveUp)
        : scheduler(scheduler),
          limits(limits),
          handler(std::move(handler)),
          gaveUp(std::move(gaveUp)) {}

    // The filter runs on the bus's worker thread and reads only what is set before it is added; the rest runs
    // on the main thread.
    static GDBusMessage* filterMessage(GDBusConnection* connection, GDBusMessage* message, gboolean incoming,
                                       gpointer data);
    void take(const GRef<GDBusMessage>& call);
    // Once the engine's turn that asked is over and what it sent in that turn went out.
    void checkNoteFollowed();

    Scheduler& scheduler;
    const Limits limits;
    Handler handler;
    GaveUp gaveUp;
    GRef<GDBusConnection> connection;
    std::string ownName;
    guint filter = 0;
    // The serials of the engine's calls turned back here. Another process's call that the bus caller gate
    // sends on arrives with this connection's name as its sender too, but under a serial of its own.
    std::mutex mutex;
    std::set<guint32> turned;
    std::atomic<std::size_t> untaken{0};
    // Whether an engine note went out since its last question for the capabilities.
    std::atomic<bool> noteSinceQuestion{true};
};

namespace {

struct Taken {
    std::weak_ptr<EngineNotificationBus::State> state;
    GRef<GDBusMessage> call;
};

} // namespace

GDBusMessage* EngineNotificationBus::State::filterMessage(GDBusConnection* connection, GDBusMessage* message,
                                                          gboolean incoming, gpointer data) {
    if (!callToServer(message) || !answeredHere(g_dbus_message_get_member(message))) return message;
    const auto weak = *static_cast<std::weak_ptr<State>*>(data);
    const auto self = weak.lock();
    if (!self) return message;
    if (!incoming) {
        // On its way to the server: it comes back to this connection instead, through the bus, which then
        // expects the answer this side gives. The program's own notes pass.
        if (equal(g_dbus_message_get_destination(message), self->ownName.c_str()) ||
            g_object_get_qdata(G_OBJECT(message), programCallQuark()))
            return message;
        if (equal(g_dbus_message_get_member(message), "GetCapabilities")) {
            self->noteSinceQuestion = false;
            // The engine waits for the answer on the main thread: this runs only after its turn.
            g_idle_add_full(
                G_PRIORITY_DEFAULT,
                +[](gpointer data) -> gboolean {
                    if (const auto state = static_cast<std::weak_ptr<State>*>(data)->lock()) state->checkNoteFollowed();
                    return G_SOURCE_REMOVE;
                },
                new std::weak_ptr<State>(weak),
                +[](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
        } else {
            self->noteSinceQuestion = true;
        }
        GErrorBox error;
        GDBusMessage* turned = g_dbus_message_copy(message, into(error));
        if (!turned) return message;
        g_dbus_message_set_destination(turned, self->ownName.c_str());
        {
            std::lock_guard lock(self->mutex);
            self->turned.insert(g_dbus_message_get_serial(turned));
        }
        g_object_unref(message);
        return turned;
    }
    // Only the calls turned back here; another process's call to this path finds no object.
    if (!equal(g_dbus_message_get_sender(message), self->ownName.c_str())) return message;
    {
        std::lock_guard lock(self->mutex);
        if (self->turned.erase(g_dbus_message_get_serial(message)) == 0) return message;
    }
    if (equal(g_dbus_message_get_member(message), "GetCapabilities")) {
        // The engine asks while the main thread waits for the answer, so it is given from here. It sends a
        // note's body only to a server that shows one; the action it would add is never shown.
        const char* capabilities[] = {"actions", "body", nullptr};
        reply(connection, message, g_variant_new("(^as)", capabilities));
        g_object_unref(message);
        return nullptr;
    }
    ++self->untaken;
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            const auto* taken = static_cast<Taken*>(data);
            if (const auto state = taken->state.lock()) {
                --state->untaken;
                state->take(taken->call);
            }
            return G_SOURCE_REMOVE;
        },
        new Taken{weak, GRef<GDBusMessage>::adopt(message)}, +[](gpointer data) { delete static_cast<Taken*>(data); });
    return nullptr;
}

void EngineNotificationBus::State::take(const GRef<GDBusMessage>& call) {
    GVariant* parameters = g_dbus_message_get_body(call.get());
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(susssasa{sv}i)"))) {
        log::warning("A desktop note of the engine was not of the form the server takes");
        return refuse(connection.get(), call.get());
    }
    EngineDesktopNote note;
    const char* title = nullptr;
    const char* body = nullptr;
    g_variant_get_child(parameters, 1, "u", &note.replaces);
    g_variant_get_child(parameters, 3, "&s", &title);
    g_variant_get_child(parameters, 4, "&s", &body);
    // A page's texts can run to megabytes: only what a note shows is copied.
    note.title = text_bound::cut(title, limits.titleCharacters);
    note.titleWhole = note.title.size() == std::strlen(title);
    note.body = text_bound::cut(body, limits.bodyCharacters);
    note.bodyWhole = note.body.size() == std::strlen(body);

    auto held = std::make_shared<HeldNote>(connection, call.get());
    held->deadline = scheduler.schedule(kAnswerWithinSeconds, [weak = std::weak_ptr<HeldNote>(held)] {
        if (const auto note = weak.lock()) note->answer(0);
    });
    handler(note, [held](std::uint32_t desktopID) { held->answer(desktopID); });
}

void EngineNotificationBus::State::checkNoteFollowed() {
    // Flushed, everything the engine queued in its turn has passed the filter.
    g_dbus_connection_flush(
        connection.get(), nullptr,
        +[](GObject*, GAsyncResult*, gpointer data) {
            const std::unique_ptr<std::weak_ptr<State>> weak(static_cast<std::weak_ptr<State>*>(data));
            const auto state = weak->lock();
            if (!state || state->noteSinceQuestion) return;
            log::warning("The engine gave up its service workers' notes for this run: its wait for the notification "
                         "server's capabilities ran out");
            state->gaveUp();
        },
        new std::weak_ptr<State>(weak_from_this()));
}

std::size_t EngineNotificationBus::untakenCount() const { return state_->untaken; }

void EngineNotificationBus::letThrough(GDBusMessage* call) {
    g_object_set_qdata(G_OBJECT(call), programCallQuark(), GINT_TO_POINTER(1));
}

EngineNotificationBus::EngineNotificationBus(Scheduler& scheduler, Limits limits, Handler handler, GaveUp gaveUp)
    : state_(std::make_shared<State>(scheduler, limits, std::move(handler), std::move(gaveUp))) {
    GErrorBox error;
    state_->connection = GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, into(error)));
    if (!state_->connection) {
        log::warning(std::string("No session bus to take the engine's desktop notes on: ") +
                     (error ? error->message : ""));
        return;
    }
    const char* own = g_dbus_connection_get_unique_name(state_->connection.get());
    state_->ownName = own ? own : "";
    if (state_->ownName.empty()) return;
    state_->filter = g_dbus_connection_add_filter(
        state_->connection.get(), &State::filterMessage, new std::weak_ptr<State>(state_),
        +[](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
}

EngineNotificationBus::~EngineNotificationBus() {
    if (state_->filter) g_dbus_connection_remove_filter(state_->connection.get(), state_->filter);
}

} // namespace tav
