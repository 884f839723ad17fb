#include "platform/SystemThemeWatcher.hpp"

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
    GVariant* inner = g_variant_ref(value);
    while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
        GVariant* next = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = next;
    }
    std::optional<std::uint32_t> scheme;
    if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) scheme = g_variant_get_uint32(inner);
    g_variant_unref(inner);
    return scheme;
}

} // namespace

SystemThemeWatcher::~SystemThemeWatcher() { stop(); }

void SystemThemeWatcher::start(Changed changed) {
    changed_ = std::move(changed);
    if (started_) return;
    started_ = true;
    if (GtkSettings* settings = gtk_settings_get_default()) {
        auto notify = +[](GObject*, GParamSpec*, gpointer self) {
            static_cast<SystemThemeWatcher*>(self)->announce(std::nullopt);
        };
        themeNameHandler_ = g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(notify), this);
        preferDarkHandler_ =
            g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(notify), this);
    }
    // Without an address GLib would start a session bus of its own through X11: then there is no portal.
    if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    cancellable_ = g_cancellable_new();
    g_bus_get(
        G_BUS_TYPE_SESSION, cancellable_,
        [](GObject*, GAsyncResult* result, gpointer self) {
            GError* error = nullptr;
            GDBusConnection* bus = g_bus_get_finish(result, &error);
            if (!bus) {
                // Cancelled: the watcher may be gone already.
                g_clear_error(&error);
                return;
            }
            static_cast<SystemThemeWatcher*>(self)->subscribe(bus);
        },
        this);
}

void SystemThemeWatcher::subscribe(GDBusConnection* bus) {
    bus_ = bus;
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_, kPortal, kSettings, "SettingChanged", kPortalPath, kAppearance, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer self) {
            if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
            const char* space = nullptr;
            const char* key = nullptr;
            GVariant* value = nullptr;
            g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
            if (std::strcmp(space, kAppearance) == 0 && std::strcmp(key, "color-scheme") == 0)
                static_cast<SystemThemeWatcher*>(self)->announce(colorSchemeIn(value));
            g_variant_unref(value);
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
        g_cancellable_cancel(cancellable_);
        g_clear_object(&cancellable_);
    }
    if (bus_) {
        if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
        subscription_ = 0;
        g_clear_object(&bus_);
    }
    if (GtkSettings* settings = gtk_settings_get_default()) {
        if (themeNameHandler_) g_signal_handler_disconnect(settings, themeNameHandler_);
        if (preferDarkHandler_) g_signal_handler_disconnect(settings, preferDarkHandler_);
    }
    themeNameHandler_ = preferDarkHandler_ = 0;
}

} // namespace tav
