#include "web/engine/WebViewSettings.hpp"

#include "platform/Log.hpp"
#include "web/engine/HardwareAccelerationChoice.hpp"

#include <webkit2/webkit2.h>

namespace tav {

namespace {
gboolean composite(GtkWidget* widget, GdkEvent*, gpointer) {
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(composite), nullptr);
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(widget)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
    return FALSE;
}
} // namespace

bool WebViewSettings::compositing() {
    static const bool composite = [] {
        const bool softwareOnly = HardwareAccelerationChoice::softwareOnly(HardwareAccelerationChoice::currentFacts());
        if (softwareOnly) log::info("no GPU for the pages: they paint without compositing");
        return !softwareOnly;
    }();
    return composite;
}

WebKitSettings* WebViewSettings::make() {
    WebKitSettings* settings = webkit_settings_new();
    // Media stream and WebRTC cost nothing until a page uses them: the GL driver (with LLVM) and the speech
    // libraries in every web process come with the engine itself, whatever these say.
    g_object_set(settings, "enable-media-stream", TRUE, "enable-webrtc", TRUE, "media-playback-allows-inline", TRUE,
                 "enable-back-forward-navigation-gestures", TRUE, "allow-file-access-from-file-urls", FALSE,
                 "allow-universal-access-from-file-urls", FALSE, "enable-fullscreen", FALSE, "enable-developer-extras",
                 FALSE, nullptr);
    if (!compositing())
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return settings;
}

void WebViewSettings::compositeOnceFocused(WebKitWebView* view) {
    if (!compositing()) g_signal_connect(view, "focus-in-event", G_CALLBACK(composite), nullptr);
}

} // namespace tav
