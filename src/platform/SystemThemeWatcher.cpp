/*
 * Reports changes that may affect the light or dark look, from two sources: GTK's theme settings
 * and the desktop portal's color scheme. Both end in the same callback, which gets a number only
 * when the portal sent one. Nothing is announced at the start, only later changes. Stopping undoes
 * both sources and allows a new start.
 */
#include "platform/SystemThemeWatcher.hpp"

#include "platform/GOwned.hpp"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstring>

namespace tav {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";

// Some portal versions wrap the value twice.
std::optional<std::uint32_t> colorSchemeIn(GVariant* value) {
    // An extra reference is taken because the box releases what it holds, while the caller keeps
    // its own. Each turn of the loop swaps a wrapper for its content, so a uint32 1 inside one
    // more variant takes one turn and gives 1.
    GVariantBox inner(g_variant_ref(value));
    while (g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_VARIANT))
        inner.reset(g_variant_get_variant(inner.get()));
    if (!g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_UINT32)) return std::nullopt;
    return g_variant_get_uint32(inner.get());
}

} // namespace

SystemThemeWatcher::~SystemThemeWatcher() { stop(); }

void SystemThemeWatcher::start(Changed changed) {
    changed_ = std::move(changed);
    if (started_) return;
    started_ = true;
    if (GtkSettings* settings = gtk_settings_get_default()) {
        auto notify = +[](GObject*, GParamSpec*, gpointer self) {
            // No value goes along, so the receiver learns only that a GTK setting changed. A
            // portal value that is not a uint32 looks the same to it.
            static_cast<SystemThemeWatcher*>(self)->announce(std::nullopt);
        };
        themeNameHandler_ = g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(notify), this);
        preferDarkHandler_ =
            g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(notify), this);
    }
    // Without an address GLib would start a session bus of its own through X11: then there is no portal.
    if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    cancellable_ = GRef<GCancellable>::adopt(g_cancellable_new());
    g_bus_get(
        G_BUS_TYPE_SESSION, cancellable_.get(),
        [](GObject*, GAsyncResult* result, gpointer self) {
            auto bus = GRef<GDBusConnection>::adopt(g_bus_get_finish(result, nullptr));
            // Cancelled: the watcher may be gone already.
            if (!bus) return;
            static_cast<SystemThemeWatcher*>(self)->subscribe(std::move(bus));
        },
        this);
}

void SystemThemeWatcher::subscribe(GRef<GDBusConnection> bus) {
    bus_ = std::move(bus);
    // The last filter matches the signal's first argument, the settings namespace, so changes in
    // other namespaces are not delivered.
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_.get(), kPortal, kSettings, "SettingChanged", kPortalPath, kAppearance, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer self) {
            if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
            const char* space = nullptr;
            const char* key = nullptr;
            GVariant* value = nullptr;
            // The two strings are borrowed from the parameters, but the value comes with a
            // reference of its own, which the box below releases. Reading "v" already removes one
            // wrapper.
            g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
            const GVariantBox held(value);
            if (std::strcmp(space, kAppearance) == 0 && std::strcmp(key, "color-scheme") == 0)
                static_cast<SystemThemeWatcher*>(self)->announce(colorSchemeIn(held.get()));
        },
        this, nullptr);
}

void SystemThemeWatcher::announce(std::optional<std::uint32_t> portalColorScheme) {
    if (changed_) changed_(portalColorScheme);
}

void SystemThemeWatcher::stop() {
    if (!started_) return;
    started_ = false;
    if (cancellable_) {
        // Cancelled before anything else, so that a connection still being made ends without a bus
        // and never reaches subscribe.
        g_cancellable_cancel(cancellable_.get());
        cancellable_.reset();
    }
    if (bus_) {
        // The session connection is shared within the process and can outlive this watcher, so
        // dropping the reference alone would leave the subscription calling into it.
        if (subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
        subscription_ = 0;
        bus_.reset();
    }
    if (GtkSettings* settings = gtk_settings_get_default()) {
        if (themeNameHandler_) g_signal_handler_disconnect(settings, themeNameHandler_);
        if (preferDarkHandler_) g_signal_handler_disconnect(settings, preferDarkHandler_);
    }
    // Cleared so that a stop after a later start cannot disconnect by ids from this one.
    themeNameHandler_ = preferDarkHandler_ = 0;
}

} // namespace tav
