#include "web/engine/WebViewSettings.hpp"

#include "platform/Log.hpp"
#include "web/engine/HardwareAccelerationChoice.hpp"

#include <webkit2/webkit2.h>

namespace tav {

namespace {

void setFeature(WebKitSettings* settings, const char* identifier, bool enabled) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0)
            webkit_settings_set_feature_enabled(settings, feature, enabled);
    }
    webkit_feature_list_unref(features);
}

} // namespace

bool WebViewSettings::compositing() {
    static const bool composite = [] {
        const bool softwareOnly = HardwareAccelerationChoice::softwareOnly(HardwareAccelerationChoice::currentFacts());
        if (softwareOnly)
            log::info("no GPU for the pages: they paint without compositing until a text field has the keyboard");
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
    if (!compositing()) {
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        // A page made uncomposited has no scrolling coordinator for its life, but once composited its overflow
        // and frame scrollers would scroll on the compositor's side, which needs one: the web process then
        // crashes as such a scroller stops scrolling (a draft's editor redrawn, a box set to overflow: hidden).
        // They scroll on the main thread instead, as they did before the switch.
        setFeature(settings, "AsyncOverflowScrolling", false);
        setFeature(settings, "AsyncFrameScrolling", false);
    }
    return settings;
}

void WebViewSettings::composite(WebKitSettings* settings) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
}

} // namespace tav
