/*
 * Connects WebKit's geolocation managers to the Geolocator. subscribe hands over a function that
 * finds the manager from the view at each use, going from view to context to manager. The first
 * lookup attaches a Managed to the WebKit object and connects its signals; later ones find the
 * same Managed again. Positions and failures flow in through Managed, while the engine's start and
 * accuracy signals flow back to the Geolocator.
 */
#include "web/permissions/EngineGeolocation.hpp"

#include "platform/GOwned.hpp"

#include "platform/Log.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <utility>

namespace tav {

namespace {

// The key under which a WebKit manager carries its Managed, so views that share a context also
// share one.
GQuark managedQuark() { return g_quark_from_static_string("tav-geolocation"); }

std::string addressOf(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

} // namespace

// Belongs to the WebKit manager and is deleted with it, so the plain manager pointer cannot
// dangle. It may outlive its EngineGeolocation, and owner is then null.
struct EngineGeolocation::Managed final : GeolocationManager {
    WebKitGeolocationManager* manager = nullptr;
    EngineGeolocation* owner = nullptr;
    gulong handlers[2] = {0, 0};

    void updatePosition(const Location& location) override {
        const GBox<WebKitGeolocationPosition, webkit_geolocation_position_free> position(
            webkit_geolocation_position_new(location.latitude, location.longitude, location.accuracy));
        // Without this the engine would stamp the position with the time it was created here.
        webkit_geolocation_position_set_timestamp(position.get(), guint64(location.timestamp));
        webkit_geolocation_manager_update_position(manager, position.get());
    }
    void failed() override { webkit_geolocation_manager_failed(manager, ""); }

    void connect(EngineGeolocation* by) {
        owner = by;
        handlers[0] = g_signal_connect(manager, "start", G_CALLBACK(+[](WebKitGeolocationManager*, Managed* self) {
                                           self->started();
                                           // Ours: declining runs the engine's own location provider.
                                           return gboolean(TRUE);
                                       }),
                                       this);
        handlers[1] = g_signal_connect(manager, "notify::enable-high-accuracy",
                                       G_CALLBACK(+[](WebKitGeolocationManager* m, GParamSpec*, Managed* self) {
                                           if (self->owner)
                                               self->owner->geolocator_.setHighAccuracy(
                                                   webkit_geolocation_manager_get_enable_high_accuracy(m));
                                       }),
                                       this);
        owner->managed_.insert(this);
    }
    // Each id is swapped for 0 as it is used, so calling this twice, or before any connect, does
    // nothing.
    void disconnect() {
        for (gulong& id : handlers)
            if (id) g_signal_handler_disconnect(manager, std::exchange(id, 0));
        owner = nullptr;
    }
    // Served once the engine has registered the page as watching.
    void started() {
        if (!owner) return;
        // The task runs later, so both ends are guarded: the retained manager keeps its Managed in
        // existence, and the watch tells whether the owner has gone.
        const LifeToken::Watch ownerAlive = owner->alive_.watch();
        owner->scheduler_.post([ownerAlive, held = GRef<WebKitGeolocationManager>::retain(manager)] {
            auto* self = static_cast<Managed*>(g_object_get_qdata(G_OBJECT(held.get()), managedQuark()));
            if (self && self->owner && !ownerAlive.ended()) self->owner->geolocator_.managerStarted(*self);
        });
    }
};

EngineGeolocation::EngineGeolocation(Geolocator& geolocator, Scheduler& scheduler)
    : geolocator_(geolocator),
      scheduler_(scheduler) {}

EngineGeolocation::~EngineGeolocation() {
    // disconnect leaves the set itself alone, so the loop stays valid. It clears owner, which
    // keeps a manager destroyed later from reaching into this object's set.
    for (Managed* managed : managed_)
        managed->disconnect();
}

EngineGeolocation::Managed* EngineGeolocation::managerOf(WebKitWebView* view) {
    WebKitWebContext* context = webkit_web_view_get_context(view);
    if (!context) return nullptr;
    log::debug("!!!!!!!!!!!!!!!!!!!!!!!!!!!getManager " + addressOf(context));
    WebKitGeolocationManager* manager = webkit_web_context_get_geolocation_manager(context);
    if (!manager) return nullptr;
    auto* managed = static_cast<Managed*>(g_object_get_qdata(G_OBJECT(manager), managedQuark()));
    if (!managed) {
        managed = new Managed;
        managed->manager = manager;
        // Runs when the WebKit manager is finalized; the entry has to leave the owner's set before
        // the delete, or the destructor would visit a freed pointer.
        g_object_set_qdata_full(
            G_OBJECT(manager), managedQuark(), managed, +[](gpointer data) {
                auto* gone = static_cast<Managed*>(data);
                if (gone->owner) gone->owner->managed_.erase(gone);
                delete gone;
            });
    }
    // A new Managed has no owner and passes through here as well. Once the owner matches, nothing
    // is connected again, so one start is not reported twice.
    if (managed->owner != this) {
        managed->disconnect();
        managed->connect(this);
    }
    return managed;
}

void EngineGeolocation::subscribe(WebKitWebView* view, std::int64_t viewID, LifeToken::Watch alive) {
    // The stored function holds a reference to the view until unsubscribe removes it.
    geolocator_.subscribe(viewID, "PadWebView " + addressOf(view),
                          [this, heldView = GRef<WebKitWebView>::retain(view), alive]() -> GeolocationManager* {
                              // The held reference keeps the view object valid even after its
                              // pad's view has ended, so the watch decides here; on null the
                              // Geolocator skips this subscriber.
                              if (alive.ended()) {
                                  log::debug("!!!!!!!!!!!!!!!!!!!!!!!!!!!nil context");
                                  return nullptr;
                              }
                              return managerOf(heldView.get());
                          });
}

void EngineGeolocation::unsubscribe(std::int64_t viewID) { geolocator_.unsubscribe(viewID); }

} // namespace tav
