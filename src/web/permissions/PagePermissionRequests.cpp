#include "web/permissions/PagePermissionRequests.hpp"

#include "platform/GOwned.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/permissions/EngineGeolocation.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <webkit2/webkit2.h>

#include <optional>

namespace tav {

struct PagePermissionRequests::Signals {
    static gboolean refuse(WebKitWebView*, WebKitPermissionRequest* request, PagePermissionRequests*) {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    static gboolean registered(WebKitWebView*, WebKitPermissionRequest* request, PagePermissionRequests* self) {
        if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
            webkit_permission_request_allow(request);
            return TRUE;
        }
        // Kinds not routed are left to the engine, which refuses them without asking the user.
        return self->route(request);
    }
};

PagePermissionRequests::PagePermissionRequests(WebKitWebView* view, const WebPadEnvironment& env,
                                               const std::string& padID, std::int64_t viewHash,
                                               LifeToken::Watch viewAlive, bool registered)
    : view_(view),
      env_(env),
      padID_(padID),
      viewHash_(viewHash),
      viewAlive_(std::move(viewAlive)) {
    g_signal_connect(view_, "permission-request",
                     registered ? G_CALLBACK(Signals::registered) : G_CALLBACK(Signals::refuse), this);
}

PagePermissionRequests::~PagePermissionRequests() { stop(); }

void PagePermissionRequests::stop() {
    g_signal_handlers_disconnect_by_data(view_, this);
    env_.geolocation.unsubscribe(viewHash_);
}

bool PagePermissionRequests::route(WebKitPermissionRequest* request) {
    using Kind = PagePermissions::Kind;
    std::optional<Kind> kind;
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
        kind = Kind::location;
    } else if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        kind = webkit_user_media_permission_is_for_display_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request))
                   ? Kind::screenOrDevices
                   : Kind::media;
    } else if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
        kind = Kind::screenOrDevices;
    }
    if (!kind) return false;
    const bool location = *kind == Kind::location;
    // The engine names no requesting frame: the answer belongs to the page's own origin, which a frame
    // gets only by the page's delegation.
    const char* uri = webkit_web_view_get_uri(view_);
    env_.permissions.decide(
        *kind, padID_, securityOriginText(uri ? uri : "").value_or(""),
        // The answer owns the request; released unanswered, the engine refuses it.
        [this, held = GRef<WebKitPermissionRequest>::retain(request), location, alive = viewAlive_](bool allowed) {
            if (allowed && location) allowed = !alive.ended();
            // Subscribed first, so the engine's start on the allow finds the bridge.
            if (allowed && location) env_.geolocation.subscribe(view_, viewHash_, alive);
            if (allowed)
                webkit_permission_request_allow(held.get());
            else
                webkit_permission_request_deny(held.get());
        },
        viewAlive_);
    return true;
}

} // namespace tav
