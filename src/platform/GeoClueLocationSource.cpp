/*
 * Gets the position from GeoClue over D-Bus through a chain of asynchronous calls, each reply
 * starting the next: connect to the bus, GetClient, set the desktop id, set the accuracy, Start.
 * From then on each LocationUpdated signal names a location object, whose properties are read and
 * handed to the delegate. phase_ tells how far the service has come and wanted_ what the caller
 * last asked for; the two may differ while a start is under way. The connection and client path
 * are kept for later starts.
 */
#include "platform/GeoClueLocationSource.hpp"

#include "platform/Log.hpp"

#include <memory>

namespace tav {

namespace {

constexpr const char* kManagerInterface = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kClientInterface = "org.freedesktop.GeoClue2.Client";
constexpr const char* kLocationInterface = "org.freedesktop.GeoClue2.Location";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Applies to each call on its own: the four calls from GetClient to Start may together take up to
// 100 seconds.
constexpr int kCallTimeoutMillis = 25'000;

} // namespace

GeoClueLocationSource::GeoClueLocationSource(GBusType bus)
    : busType_(bus),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {}

GeoClueLocationSource::~GeoClueLocationSource() {
    // Replies still pending then finish as cancelled, and their callbacks return before they touch
    // this object.
    g_cancellable_cancel(cancellable_.get());
    if (bus_ && signalId_) g_dbus_connection_signal_unsubscribe(bus_.get(), signalId_);
    // Sent without a callback, so nothing refers back to this object, and without cancellable_,
    // which is already cancelled here and would stop the call.
    if (bus_ && phase_ == Phase::running)
        g_dbus_connection_call(bus_.get(), kService, clientPath_.c_str(), kClientInterface, "Stop", nullptr, nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

void GeoClueLocationSource::startUpdatingLocation() {
    wanted_ = true;
    // While a start is under way or done, only wanted_ changes; a stop followed by a start during
    // the chain thus lets that chain finish and stay running.
    if (phase_ != Phase::idle) return;
    phase_ = Phase::starting;
    // A former refusal is asked again; until the answer, nothing is known.
    if (status_ != Authorization::authorized) status_ = Authorization::notDetermined;
    if (bus_) {
        call(kManagerPath, kManagerInterface, "GetClient", nullptr, "(o)", &GeoClueLocationSource::gotClient);
        return;
    }
    g_bus_get(
        busType_, cancellable_.get(),
        [](GObject*, GAsyncResult* result, gpointer data) {
            GErrorBox error;
            auto bus = GRef<GDBusConnection>::adopt(g_bus_get_finish(result, into(error)));
            // Must come before any use of `data`: after a cancel the object may already be
            // destroyed.
            if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            auto* self = static_cast<GeoClueLocationSource*>(data);
            if (!bus) {
                log::info(std::string("no system bus for the location service: ") + (error ? error->message : ""));
                self->refused();
                return;
            }
            self->bus_ = std::move(bus);
            self->call(kManagerPath, kManagerInterface, "GetClient", nullptr, "(o)", &GeoClueLocationSource::gotClient);
        },
        this);
}

void GeoClueLocationSource::stopUpdatingLocation() {
    wanted_ = false;
    if (phase_ != Phase::running) return; // a start under way stops itself when it ends
    phase_ = Phase::idle;
    g_dbus_connection_call(bus_.get(), kService, clientPath_.c_str(), kClientInterface, "Stop", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

void GeoClueLocationSource::call(const std::string& path, const char* interface, const char* method,
                                 GVariant* parameters, const char* replyType, Step next) {
    // Carries the object and the next step through GLib's single data pointer; the callback takes
    // ownership first, so each early return frees it.
    struct Pending {
        GeoClueLocationSource* self;
        Step next;
    };
    g_dbus_connection_call(
        bus_.get(), kService, path.c_str(), interface, method, parameters,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMillis,
        cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            GErrorBox error;
            const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, into(error)));
            if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            if (!reply) {
                log::info(std::string("the location service refused: ") + (error ? error->message : ""));
                // A failed step of the start chain ends the whole start, but a location that could
                // not be read is only logged and updates go on.
                if (pending->next != &GeoClueLocationSource::gotLocation) pending->self->refused();
                return;
            }
            (pending->self->*pending->next)(reply.get());
        },
        new Pending{this, next});
}

void GeoClueLocationSource::gotClient(GVariant* reply) {
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // A restart that gets the same client back keeps its subscription; a new path replaces it, so
    // signals are not heard twice. Subscribing here, ahead of Start, means that the first update
    // is not missed.
    if (clientPath_ != path) {
        if (signalId_) g_dbus_connection_signal_unsubscribe(bus_.get(), signalId_);
        clientPath_ = path;
        signalId_ = g_dbus_connection_signal_subscribe(
            bus_.get(), kService, kClientInterface, "LocationUpdated", clientPath_.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
               gpointer data) {
                // GDBus checks replies against the type given to the call, but not signals, so the
                // shape is tested before unpacking.
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oo)"))) return;
                const char* newPath = nullptr;
                g_variant_get(parameters, "(&o&o)", nullptr, &newPath);
                static_cast<GeoClueLocationSource*>(data)->locationChanged(newPath);
            },
            this, nullptr);
    }
    call(clientPath_, kProperties, "Set",
         g_variant_new("(ssv)", kClientInterface, "DesktopId", g_variant_new_string(TAV_APP_ID)), nullptr,
         &GeoClueLocationSource::desktopIdSet);
}

void GeoClueLocationSource::desktopIdSet(GVariant*) {
    call(clientPath_, kProperties, "Set",
         g_variant_new("(ssv)", kClientInterface, "RequestedAccuracyLevel", g_variant_new_uint32(kAccuracyExact)),
         nullptr, &GeoClueLocationSource::accuracySet);
}

void GeoClueLocationSource::accuracySet(GVariant*) {
    call(clientPath_, kClientInterface, "Start", nullptr, nullptr, &GeoClueLocationSource::started);
}

void GeoClueLocationSource::started(GVariant*) {
    phase_ = Phase::running;
    status_ = Authorization::authorized;
    if (delegate_) delegate_->authorizationChanged(status_);
    // Stopped while the start was under way.
    if (!wanted_) stopUpdatingLocation();
}

void GeoClueLocationSource::refused() {
    // Back to idle before the delegate hears of it, so that a later start is not turned away; it
    // reuses bus_ if there is one.
    phase_ = Phase::idle;
    status_ = Authorization::denied;
    if (delegate_) delegate_->authorizationChanged(status_);
    if (delegate_) delegate_->locationFailed(kErrorDenied);
}

void GeoClueLocationSource::locationChanged(const std::string& path) {
    if (path == "/") return;
    call(path, kProperties, "GetAll", g_variant_new("(s)", kLocationInterface), "(a{sv})",
         &GeoClueLocationSource::gotLocation);
}

void GeoClueLocationSource::gotLocation(GVariant* reply) {
    const GVariantBox properties(g_variant_get_child_value(reply, 0));
    Location location;
    bool latitude = g_variant_lookup(properties.get(), "Latitude", "d", &location.latitude);
    bool longitude = g_variant_lookup(properties.get(), "Longitude", "d", &location.longitude);
    g_variant_lookup(properties.get(), "Accuracy", "d", &location.accuracy);
    guint64 seconds = 0, micros = 0;
    // Seconds and microseconds become one number: 1700000000 and 250000 give 1700000000.25.
    // Without a timestamp the current time stands in, scaled from microseconds to the same unit.
    if (g_variant_lookup(properties.get(), "Timestamp", "(tt)", &seconds, &micros))
        location.timestamp = double(seconds) + double(micros) / 1e6;
    else
        location.timestamp = double(g_get_real_time()) / 1e6;
    // A failed lookup leaves its field untouched, so half a position is dropped here and the
    // previous location_ stays.
    if (!latitude || !longitude) return;
    location_ = location;
    // A reading that arrives before Start is answered or after a stop is stored, but not reported.
    if (phase_ == Phase::running && delegate_) delegate_->locationUpdated(location);
}

} // namespace tav
