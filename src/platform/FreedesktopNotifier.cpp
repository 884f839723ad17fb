/*
 * Posts notes to the notification server and tracks each by its key until it is closed, removed,
 * replaced or refused. deliver() stores an entry and hands its key to pacer_, which calls send().
 * From there the path runs through the capabilities query, checkServer() and
 * sendWithCapabilities() to shown() or notShown(); bodyMarkup_ and server_ cache the first two
 * answers until the server changes. Every send must end in one pacer_.finished(), or the pacer
 * goes on waiting for it. Clicks and closes come back by server number through onSignal().
 */
#include "platform/FreedesktopNotifier.hpp"

#include "platform/BusCallerUid.hpp"
#include "platform/EngineNotificationBus.hpp"
#include "platform/Localization.hpp"
#include "platform/Log.hpp"
#include "platform/PrintableText.hpp"
#include "platform/RepeatedLines.hpp"

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace tav {
namespace {

constexpr const char* serverName = "org.freedesktop.Notifications";
constexpr const char* serverPath = "/org/freedesktop/Notifications";
constexpr const char* serverInterface = "org.freedesktop.Notifications";

// Packs the picture with its geometry for the image-data hint. The length counts full strides for
// all rows but the last: 3 by 2 pixels of three 8-bit channels with a stride of 12 give 12 + 3 * 3
// = 21 bytes, where 24 could read past the end of the buffer. The pixels are copied, so the image
// may go away afterwards.
GVariant* imageData(const Glib::RefPtr<Gdk::Pixbuf>& image) {
    const int width = image->get_width(), height = image->get_height(), stride = image->get_rowstride();
    const int channels = image->get_n_channels(), bits = image->get_bits_per_sample();
    // The last row carries no padding.
    const gsize length = gsize(height - 1) * stride + gsize(width) * ((channels * bits + 7) / 8);
    GVariant* pixels = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, image->get_pixels(), length, sizeof(guint8));
    return g_variant_new("(iiibii@ay)", width, height, stride, gboolean(image->get_has_alpha()), bits, channels,
                         pixels);
}

// Only the destructor cancels, so true means that the notifier is gone. Each callback that holds a
// raw notifier pointer has to test this before it uses the pointer. A null error is not a
// cancellation.
bool cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

// Several error codes share one wording, so the same trouble gives the same reason whichever layer
// noticed it. Other errors keep their own message.
std::string reasonOf(const GError* error) {
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
        return "no notification server is running";
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT))
        return "the notification server does not answer";
    return error && error->message ? error->message : "unknown error";
}

// What an asynchronous call needs back: the notifier (untouched once the call was cancelled) and the key.
struct Call {
    FreedesktopNotifier* notifier;
    std::string key;
};

} // namespace

FreedesktopNotifier::FreedesktopNotifier(Scheduler& scheduler) : FreedesktopNotifier(scheduler, Timing{}) {}

FreedesktopNotifier::FreedesktopNotifier(Scheduler& scheduler, Timing timing)
    : scheduler_(scheduler),
      timing_(timing),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())),
      pacer_(
          scheduler, timing.quietSeconds,
          [this](const std::string& key, bool continuesBurst) { send(key, continuesBurst); },
          [this](const std::string& key) { entries_.erase(key); }) {
    GErrorBox error;
    // A connection of its own: on the process's shared one, calls to the notification server are the engine's,
    // which EngineNotificationBus turns back to the program. Made once, at start-up, on the local bus.
    if (const GChars address{g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, into(error))}) {
        bus_ = GRef<GDBusConnection>::adopt(
            g_dbus_connection_new_for_address_sync(address.get(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, into(error)));
    }
    // The notifier stays usable without a bus: send() then reports each note as not shown.
    if (!bus_) {
        log::warning(std::string("No session bus for desktop notifications: ") + (error ? error->message : ""));
        return;
    }
    subscribe(bus_.get(), subscriptions_);
    // The same bus as the one above, so the server has the same unique name on it.
    engineBus_ = GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // Without the shared connection, notes marked forEngine are posted on bus_ like the others.
    if (engineBus_) subscribe(engineBus_.get(), engineSubscriptions_);
    // Both callbacks end in serverChanged(), with null for a name that has lost its owner.
    watch_ = g_bus_watch_name_on_connection(
        bus_.get(), serverName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char* owner, gpointer self) {
            static_cast<FreedesktopNotifier*>(self)->serverChanged(owner);
        },
        [](GDBusConnection*, const char*, gpointer self) {
            static_cast<FreedesktopNotifier*>(self)->serverChanged(nullptr);
        },
        this, nullptr);
}

// Listens for clicks and closes on one connection. A signal names its sender by unique name, such
// as :1.42, and server_ holds the same form, so the two compare directly. While server_ is empty
// nothing matches and signals are dropped. The two ids go into the caller's array for the
// destructor to unsubscribe.
void FreedesktopNotifier::subscribe(GDBusConnection* bus, guint* subscriptions) {
    auto onSignal = [](GDBusConnection* connection, const char* sender, const char*, const char*, const char* signal,
                       GVariant* parameters, gpointer self) {
        auto* notifier = static_cast<FreedesktopNotifier*>(self);
        // Only the server our notes went to speaks of them.
        if (sender && notifier->server_ == sender)
            notifier->onSignal(signal, parameters, connection == notifier->engineBus_.get());
    };
    subscriptions[0] = g_dbus_connection_signal_subscribe(bus, serverName, serverInterface, "ActionInvoked", serverPath,
                                                          nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr);
    subscriptions[1] =
        g_dbus_connection_signal_subscribe(bus, serverName, serverInterface, "NotificationClosed", serverPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr);
}

FreedesktopNotifier::~FreedesktopNotifier() {
    // Calls still under way finish later with a cancellation error and then free only their own
    // data.
    g_cancellable_cancel(cancellable_.get());
    if (engineBus_) {
        for (const guint subscription : engineSubscriptions_)
            g_dbus_connection_signal_unsubscribe(engineBus_.get(), subscription);
    }
    if (bus_) {
        // The watch and these subscriptions exist only if bus_ was made.
        g_bus_unwatch_name(watch_);
        for (const guint subscription : subscriptions_)
            g_dbus_connection_signal_unsubscribe(bus_.get(), subscription);
        // Only the private connection is closed; the shared one belongs to the whole process.
        g_dbus_connection_close(bus_.get(), nullptr, nullptr, nullptr);
    }
}

void FreedesktopNotifier::setActivationHandler(ActivationHandler handler) { handler_ = std::move(handler); }

void FreedesktopNotifier::serverChanged(const char* owner) {
    // The watcher may report an owner that checkServer() has already verified; throwing that away
    // would forget bubbles still on the desktop.
    if (owner && server_ == owner) return;
    // A new server numbers its notifications afresh: old ones could answer to its clicks.
    if (server_) forgetShown();
    server_.reset();
    bodyMarkup_.reset();
    // Counts up even when no server was known, so that a check under way notices that the owner it
    // asked about may be outdated.
    ++serverChanges_;
}

// Held notes plus the one being prepared. With three held and one still waiting for the
// capabilities this is 4; once its Notify call is made it is 3, although the pacer is still in
// flight.
std::size_t FreedesktopNotifier::unsentCount() const {
    return pacer_.heldCount() + (pacer_.inFlight() && sendingUnsent_ ? 1 : 0);
}

std::size_t FreedesktopNotifier::deliveredCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.serverID != 0; });
}

// Queues a note and returns the key that remove() and the activation handler use. The key is the
// identifier unless that is taken: with "a" present and counter_ at 4 the next is "a#5", and the
// loop goes on if that exists too.
std::string FreedesktopNotifier::deliver(const DesktopNotification& notification) {
    // Identifiers made from a clock can repeat within one tick.
    std::string key = notification.identifier;
    while (entries_.count(key))
        key = notification.identifier + "#" + std::to_string(++counter_);
    // The entry has to be in place before the pacer learns the key, because send() looks it up.
    entries_.emplace(key, Entry{.notification = notification});
    pacer_.submit(key, notification.group);
    return key;
}

// Entry point of every attempt, called by the pacer and again by later steps when the server
// changed or the note went away. It goes through the checks in order and skips those already
// answered.
void FreedesktopNotifier::send(const std::string& key, bool continuesBurst) {
    const auto found = entries_.find(key);
    if (found != entries_.end()) found->second.continuesBurst = continuesBurst;
    sendingUnsent_ = found != entries_.end() && !found->second.removed;
    // The note was withdrawn after the pacer let it go: nothing is sent, but the pacer's turn
    // still has to end.
    if (found == entries_.end() || found->second.removed) {
        if (found != entries_.end()) entries_.erase(found);
        // Not from inside the pacer's own call.
        scheduler_.post([this, alive = alive_.watch()] {
            if (!alive.ended()) pacer_.finished();
        });
        return;
    }
    if (!bus_) {
        // failed() ends in pacer_.finished(), so it is posted for the same reason as above.
        scheduler_.post([this, key, alive = alive_.watch()] {
            if (!alive.ended()) failed(key, nullptr);
        });
        return;
    }
    // An unset value means not asked yet; a known false counts as an answer too.
    if (bodyMarkup_) return checkServer(key);
    g_dbus_connection_call(
        bus_.get(), serverName, serverPath, serverInterface, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
        G_DBUS_CALL_FLAGS_NONE, timing_.callTimeoutMs, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GErrorBox error;
            const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, into(error)));
            if (cancelled(error.get())) return;
            if (!reply) return call->notifier->failed(call->key, error.get());
            gchar** raw = nullptr;
            // This format allocates a new string array, which caps then frees.
            g_variant_get(reply.get(), "(^as)", &raw);
            const GStrvBox caps(raw);
            const bool markup = caps && g_strv_contains(caps.get(), "body-markup");
            call->notifier->bodyMarkup_ = markup;
            call->notifier->checkServer(call->key);
        },
        new Call{this, key});
}

// Asked after the capabilities, which start a server the bus starts on demand: only then has the name an
// owner to ask about.
void FreedesktopNotifier::checkServer(const std::string& key) {
    // Finds out who owns the server's name and accepts that owner only if it runs as this user.
    // server_ is set nowhere else, so a note goes only to an owner that passed here.
    if (server_) return sendWithCapabilities(key);
    // The user lookup takes no cancellable, so this carries a life watch, and the change count as
    // it was when the check began.
    struct Check {
        FreedesktopNotifier* notifier;
        std::string key;
        std::uint64_t changes;
        LifeToken::Watch alive;
    };
    g_dbus_connection_call(
        bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
        g_variant_new("(s)", serverName), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, timing_.callTimeoutMs,
        cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Check> check(static_cast<Check*>(data));
            GErrorBox error;
            const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, into(error)));
            if (cancelled(error.get())) return;
            if (!reply) return check->notifier->failed(check->key, error.get());
            const char* owner = nullptr;
            g_variant_get(reply.get(), "(&s)", &owner);
            // Copied because the borrowed text dies with the reply, while the user lookup answers
            // later.
            const std::string server = owner;
            askCallerUid(G_DBUS_CONNECTION(source), server, [check = *check, server](std::optional<std::uint32_t> uid) {
                if (check.alive.ended()) return;
                FreedesktopNotifier* notifier = check.notifier;
                if (!callerAllowed(uid, getuid()))
                    return notifier->notShown(check.key, "the notification server is another user's");
                // Vouched for only while the name has kept its owner.
                if (notifier->serverChanges_ != check.changes) return notifier->send(check.key, false);
                notifier->server_ = server;
                notifier->sendWithCapabilities(check.key);
            });
        },
        new Check{this, key, serverChanges_, alive_.watch()});
}

// Builds the Notify call from the entry and sends it on the connection the note belongs to. The
// answer comes back to answered() by key, since the entry may be removed in the meantime.
void FreedesktopNotifier::sendWithCapabilities(const std::string& key) {
    const auto found = entries_.find(key);
    // send() finds the same state and ends the pacer's turn.
    if (found == entries_.end() || found->second.removed) return send(key, false);
    if (!server_) return send(key, found->second.continuesBurst);
    const DesktopNotification& note = found->second.notification;

    // Page text is never markup: a server that reads markup in bodies gets it escaped; summaries are plain.
    // Page text may carry broken UTF-8, which D-Bus strings refuse outright, and control characters, which
    // servers show raw; a title is one line.
    const std::string title = printable::text(note.title);
    std::string body = printable::text(note.body, true);
    if (bodyMarkup_.value_or(false)) {
        const GChars escaped(g_markup_escape_text(body.c_str(), -1));
        body = escaped.get();
    }
    // Only a bubble of ours, still on the desktop, is replaced: another number could be another program's.
    std::uint32_t replaces = keyOf(note.replaces).empty() ? 0 : note.replaces;
    // Within a burst a group keeps one bubble: if its last note was shown as number 12, this one
    // replaces 12, whatever the note itself asked for.
    if (!note.group.empty() && found->second.continuesBurst) {
        if (const auto last = lastOfGroup_.find(note.group); last != lastOfGroup_.end()) {
            // lastOfGroup_ can hold the key of a note closed since. Such a key finds no entry, and
            // the number chosen above stands.
            if (const auto previous = entries_.find(last->second); previous != entries_.end())
                replaces = previous->second.serverID;
        }
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // "default" is the click on the bubble; servers show its label at most as a button.
    const std::string label = localized("Show");
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", label.c_str());
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    if (note.image) g_variant_builder_add(&hints, "{sv}", "image-data", imageData(note.image));
    g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(TAV_APP_ID));

    // Takes over the contents of both builders. The result is a floating value that the one send
    // path taken below consumes, so it must not be used again after that.
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", "Tavloren", replaces, "", title.c_str(), body.c_str(), &actions, &hints, -1);
    // From here on the note counts as handed over, and unsentCount() leaves it out while its
    // answer is awaited.
    sendingUnsent_ = false;
    // To the owner that was checked: a server that took the name since gets nothing.
    if (!note.forEngine || !engineBus_) {
        g_dbus_connection_call(
            bus_.get(), server_->c_str(), serverPath, serverInterface, "Notify", parameters, G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, timing_.callTimeoutMs, cancellable_.get(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Call> call(static_cast<Call*>(data));
                GErrorBox error;
                const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, into(error)));
                if (cancelled(error.get())) return;
                call->notifier->answered(call->key, reply.get(), error.get());
            },
            new Call{this, key});
        return;
    }
    // From the engine's connection, past its turning back of the engine's own calls.
    const auto message = GRef<GDBusMessage>::adopt(
        g_dbus_message_new_method_call(server_->c_str(), serverPath, serverInterface, "Notify"));
    g_dbus_message_set_body(message.get(), parameters);
    // Must come before sending: the filter on this connection looks for the mark as the message
    // leaves.
    EngineNotificationBus::letThrough(message.get());
    g_dbus_connection_send_message_with_reply(
        engineBus_.get(), message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, timing_.callTimeoutMs, nullptr,
        cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GErrorBox error;
            const auto reply = GRef<GDBusMessage>::adopt(
                g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(source), result, into(error)));
            if (cancelled(error.get())) return;
            // On this path an error from the server arrives as an ordinary reply message and has
            // to be turned into a GError by hand.
            if (reply && !g_dbus_message_to_gerror(reply.get(), into(error))) {
                GVariant* body = g_dbus_message_get_body(reply.get());
                // No reply type could be given with the message, so it is checked before
                // answered() unpacks it.
                if (body && g_variant_is_of_type(body, G_VARIANT_TYPE("(u)")))
                    return call->notifier->answered(call->key, body, nullptr);
            }
            call->notifier->answered(call->key, nullptr, error.get());
        },
        new Call{this, key});
}

// Common end of both send paths; the reply is only borrowed from the caller.
void FreedesktopNotifier::answered(const std::string& key, GVariant* reply, const GError* error) {
    if (!reply) return failed(key, error);
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    shown(key, id);
}

// Records the number the server gave, which from now on links its signals to this key.
void FreedesktopNotifier::shown(const std::string& key, std::uint32_t serverID) {
    const auto found = entries_.find(key);
    // remove() came while the call was under way. The bubble is on the desktop by now, so it is
    // closed at once; the flag is read before the entry is erased.
    if (found == entries_.end() || found->second.removed) {
        const bool onEngineBus = found != entries_.end() && found->second.notification.forEngine;
        if (found != entries_.end()) entries_.erase(found);
        closeOnServer(serverID, onEngineBus);
    } else {
        // The bubble it replaced is this one now.
        for (auto it = entries_.begin(); it != entries_.end();) {
            // A server that replaces a bubble returns the same number: if note A had 12 and B
            // replaced it, both would answer to 12 and keyOf() could find A. Dropping A leaves
            // each number with one entry.
            if (it->first != key && it->second.serverID == serverID)
                it = entries_.erase(it);
            else
                ++it;
        }
        found->second.serverID = serverID;
        if (!found->second.notification.group.empty()) lastOfGroup_[found->second.notification.group] = key;
        // The callback is copied first, because it may call remove() and so destroy the entry that
        // holds it.
        if (const auto told = found->second.notification.shown) told(serverID);
    }
    pacer_.finished();
}

void FreedesktopNotifier::failed(const std::string& key, const GError* error) {
    notShown(key, error ? reasonOf(error) : "no session bus");
}

// Ends an attempt that showed nothing: warns, forgets the note, tells its owner and frees the
// pacer for the next one.
void FreedesktopNotifier::notShown(const std::string& key, const std::string& reason) {
    sendingUnsent_ = false;
    // A page can raise notes faster than a failing server makes the reason change.
    RepeatedLines::shared().warning("Desktop notifications not shown (" + reason + ")",
                                    "Desktop notification not shown: " + reason);
    if (const auto found = entries_.find(key); found != entries_.end()) {
        // Moved out and called after the erase, so the callback finds the key gone and can deliver
        // a new note under the same identifier.
        auto notShown = std::move(found->second.notification.notShown);
        entries_.erase(found);
        if (notShown) notShown(reason);
    }
    pacer_.finished();
}

// What happens depends on how far the note got: one still held by the pacer is just dropped, one
// being sent is marked, and one on the desktop is closed. An unknown key is ignored.
void FreedesktopNotifier::remove(const std::string& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    if (pacer_.withdraw(key)) {
        entries_.erase(found);
    } else if (found->second.serverID == 0) {
        found->second.removed = true; // its call is under way; closed once the server names it
    } else {
        // Both values are copied out because the erase destroys the entry.
        const std::uint32_t serverID = found->second.serverID;
        const bool onEngineBus = found->second.notification.forEngine;
        entries_.erase(found);
        closeOnServer(serverID, onEngineBus);
    }
}

// From the connection that posted it: a server may close only its poster's notes.
void FreedesktopNotifier::closeOnServer(std::uint32_t serverID, bool onEngineBus) {
    GDBusConnection* bus = onEngineBus && engineBus_ ? engineBus_.get() : bus_.get();
    // With no verified server there is nobody the number belongs to.
    if (!bus || !server_ || serverID == 0) return;
    // A server that is not running has no bubble to close, so none is started for this. The result
    // is ignored and no callback points back here, so the call may outlast the notifier.
    g_dbus_connection_call(bus, server_->c_str(), serverPath, serverInterface, "CloseNotification",
                           g_variant_new("(u)", serverID), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           timing_.callTimeoutMs, nullptr, nullptr, nullptr);
}

// Drops only entries with a server number. Notes still waiting keep theirs at 0 and stay queued
// for the next server.
void FreedesktopNotifier::forgetShown() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.serverID != 0)
            it = entries_.erase(it);
        else
            ++it;
    }
    lastOfGroup_.clear();
}

std::string FreedesktopNotifier::keyOf(std::uint32_t serverID) const {
    // Entries not shown yet carry 0, so without this test a lookup of 0 would return one of them.
    if (serverID == 0) return {};
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& entry) { return entry.second.serverID == serverID; });
    return found == entries_.end() ? std::string() : found->first;
}

// Handles the server's two signals; numbers that belong to none of our notes, and parameters of
// another type, are ignored.
void FreedesktopNotifier::onSignal(const char* signal, GVariant* parameters, bool onEngineBus) {
    // A server that tells everyone tells both connections; each note is heard of on the one that posted it.
    const auto postedThere = [&](const std::string& key) {
        // A note posted on the engine's connection is expected with onEngineBus true, so the same
        // signal heard on bus_ is dropped and the click counts once. The lookup cannot fail, since
        // the key has just come from keyOf().
        return !key.empty() && (entries_.at(key).notification.forEngine && engineBus_) == onEngineBus;
    };
    if (g_str_equal(signal, "ActionInvoked") && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        guint32 id = 0;
        const char* action = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &action);
        const std::string key = keyOf(id);
        if (!postedThere(key) || !g_str_equal(action, "default")) return;
        // With nobody to tell, a click simply closes the note.
        if (!handler_) return remove(key);
        // Copied because the handler may remove the note, and its entry with it, while still
        // reading this.
        const auto userInfo = entries_.at(key).notification.userInfo;
        handler_(key, userInfo);
    } else if (g_str_equal(signal, "NotificationClosed") && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0, reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        // The bubble is already gone, so only the entry is erased and no close call is sent.
        if (const std::string key = keyOf(id); postedThere(key)) entries_.erase(key);
    }
}

} // namespace tav
