#pragma once
// The engine settings every pad view starts from; each view owns its own copy, as some are per pad.
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class WebViewSettings {
  public:
    WebViewSettings() = delete;

    // A new reference.
    static WebKitSettings* make();
    // Decided once per process from the machine's rendering facts.
    static bool compositing();
    // Painting without compositing copies every frame's pixels on the main thread, which also hands the page
    // its keys: on a busy machine typing then falls behind. A view that paints so composites from the
    // moment it first has the keyboard; pages never used keep the smaller footprint.
    static void compositeOnceFocused(WebKitWebView* view);
};

} // namespace tav
