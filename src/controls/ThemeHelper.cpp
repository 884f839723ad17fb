#include "controls/ThemeHelper.hpp"

#include "platform/GOwned.hpp"

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace tav {

bool darkFrom(std::optional<std::uint32_t> portalColorScheme, double backgroundLuminance) {
    if (portalColorScheme == 1u) return true;
    if (portalColorScheme == 2u) return false;
    // No preference or no portal: the colours decide, never the theme's name.
    return backgroundLuminance < 0.5;
}

void ThemeHelper::refreshDarkTheme() {
    const auto portal = announced_ ? announced_ : source_.portalColorScheme();
    dark_ = darkFrom(portal, source_.backgroundLuminance());
}

bool ThemeHelper::isDarkTheme() {
    if (!dark_) refreshDarkTheme();
    return *dark_;
}

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";

GRef<GDBusConnection> sessionBus() {
    // Without a session bus address GLib would autolaunch one through X11; treat that as no portal.
    if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
    return GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
}

class DesktopThemeSource final : public ThemeSource {
  public:
    // Read once, at start-up: every later change arrives with the portal's own change notice.
    std::optional<std::uint32_t> portalColorScheme() override {
        if (!read_) read_ = readPortalColorScheme();
        return *read_;
    }

    double backgroundLuminance() override {
        if (!gdk_display_get_default()) return 1.0;
        GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GdkRGBA colour{1, 1, 1, 1};
        if (!gtk_style_context_lookup_color(gtk_widget_get_style_context(probe), "theme_bg_color", &colour)) {
            colour = {1, 1, 1, 1};
        }
        gtk_widget_destroy(probe);
        return 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue;
    }

  private:
    static std::optional<std::uint32_t> readPortalColorScheme() {
        const auto bus = sessionBus();
        if (!bus) return std::nullopt;
        // Read, not ReadOne: older portals answer ReadOne with UnknownMethod. Bounded, it runs rarely. A failed
        // call is no portal: its error is not read.
        const GVariantBox reply(
            g_dbus_connection_call_sync(bus.get(), portalName, portalPath, settingsInterface, "Read",
                                        g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"),
                                        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 500, nullptr, nullptr));
        if (!reply) return std::nullopt;
        GVariant* wrapped = nullptr;
        g_variant_get(reply.get(), "(v)", &wrapped);
        GVariantBox value(wrapped);
        // The value arrives wrapped twice (<<uint32 1>>) from some portal versions.
        while (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
            value.reset(g_variant_get_variant(value.get()));
        if (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(value.get());
        return std::nullopt;
    }

    std::optional<std::optional<std::uint32_t>> read_;
};

} // namespace

ThemeHelper& ThemeHelper::shared() {
    static DesktopThemeSource source;
    static ThemeHelper instance(source);
    return instance;
}

bool isDarkTheme() { return ThemeHelper::shared().isDarkTheme(); }
void refreshDarkTheme() { ThemeHelper::shared().refreshDarkTheme(); }

} // namespace tav
