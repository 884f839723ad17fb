#pragma once
// The engine settings every pad view starts from; each view owns its own copy, as some are per pad.
typedef struct _WebKitSettings WebKitSettings;

namespace tav {

class WebViewSettings {
  public:
    WebViewSettings() = delete;

    // A new reference.
    static WebKitSettings* make();
    // Decided once per process from the machine's rendering facts.
    static bool compositing();
    // Where compositing is the program's choice (its view chain says when), the view's layers composite
    // from now on.
    static void composite(WebKitSettings* settings);
};

} // namespace tav
