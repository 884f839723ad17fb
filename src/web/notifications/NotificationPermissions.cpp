/*
 * Tells each attached web context which origins may show notifications when the engine asks for
 * them. The answer is worked out at that moment: initialize() collects addresses from the chains
 * then entered, reduces them to distinct web origins and hands them over as allowed. Contexts and
 * chains are held as plain pointers, so a chain must leave before it is destroyed, while a dying
 * context is removed through a weak reference.
 */
#include "web/notifications/NotificationPermissions.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/engine/WebPadServices.hpp"

#include <webkit2/webkit2.h>

#include <set>

namespace tav {

namespace {

// The engine reads "https:///inbox" as the host "inbox"; an address without a host of its own is skipped.
std::optional<std::string> originOf(const std::string& address) {
    const GBox<GUri, g_uri_unref> uri(g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return std::nullopt;
    const char* host = g_uri_get_host(uri.get());
    const bool hasHost = host && *host;
    if (!hasHost) return std::nullopt;
    auto origin = securityOriginText(address);
    // Other schemes are dropped even when they have a host, so only web origins reach the engine.
    if (!origin || (origin->rfind("http://", 0) != 0 && origin->rfind("https://", 0) != 0)) return std::nullopt;
    return origin;
}

void freeOrigins(GList* origins) {
    g_list_free_full(origins, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}
using OriginList = GBox<GList, freeOrigins>;

// Called from the engine's C code, which an exception must not cross; a failure is logged and the
// permissions stay unset.
void initialize(WebKitWebContext* context, const NotificationPermissions* permissions) {
    try {
        OriginList allowed;
        for (const std::string& origin : notificationOrigins(permissions->padAddresses()))
            allowed.reset(g_list_prepend(allowed.release(), webkit_security_origin_new_for_uri(origin.c_str())));
        // Prepending and reversing once keeps the origins' order without walking the list for
        // every append.
        allowed.reset(g_list_reverse(allowed.release()));
        webkit_web_context_initialize_notification_permissions(context, allowed.get(), nullptr);
    } catch (const std::exception& error) {
        log::warning(std::string("notification permissions not set: ") + error.what());
    }
}

} // namespace

std::vector<std::string> notificationOrigins(const std::vector<std::string>& addresses) {
    std::vector<std::string> origins;
    std::set<std::string> seen;
    for (const std::string& address : addresses) {
        auto origin = originOf(address);
        // Two pages of one site give the same origin; insert() reports whether it is new, so the
        // first occurrence sets the order.
        if (origin && seen.insert(*origin).second) origins.push_back(*origin);
    }
    return origins;
}

NotificationPermissions::~NotificationPermissions() {
    // Both the handler and the weak reference carry a raw `this`, so a context that lives on must
    // lose both.
    for (const auto& [context, handler] : contexts_) {
        g_signal_handler_disconnect(context, handler);
        g_object_weak_unref(G_OBJECT(context), forget, this);
    }
}

// The context is already being disposed of, so its pointer serves only as the key to erase. The
// destructor then never touches a dead context.
void NotificationPermissions::forget(void* self, GObject* context) {
    static_cast<NotificationPermissions*>(self)->contexts_.erase(reinterpret_cast<WebKitWebContext*>(context));
}

void NotificationPermissions::enter(const Chain& chain) { chains_.push_back(&chain); }

void NotificationPermissions::leave(const Chain& chain) { std::erase(chains_, &chain); }

std::vector<std::string> NotificationPermissions::padAddresses() const {
    std::vector<std::string> addresses;
    std::set<const WebRecords*> asked;
    for (const Chain* chain : chains_)
        for (const RegisteredPad* view : chain->pads()) {
            // Views made from the same records share their stored addresses; each set is read once.
            if (asked.insert(&view->records()).second) {
                const auto stored = view->records().padAddresses();
                addresses.insert(addresses.end(), stored.begin(), stored.end());
            }
            // The view's own address is added for each view, even when its records were already
            // read.
            if (auto url = view->padURL()) addresses.push_back(*url);
        }
    return addresses;
}

void NotificationPermissions::attach(WebKitWebContext* context) {
    // Attaching twice would connect a second handler and overwrite the stored ID of the first,
    // which could then not be disconnected.
    if (contexts_.contains(context)) return;
    contexts_[context] = g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(initialize), this);
    g_object_weak_ref(G_OBJECT(context), forget, this);
}

} // namespace tav
