#pragma once
// The engine contexts pads load in: the program's persistent default, a fresh non-persistent one per
// private-cookie pad, and the private workspaces' own (PadWebViewDataStores). Each is set up once, here.
#include "web/PadWebViewDataStores.hpp"

#include <optional>
#include <string>

namespace tav {

class WebContexts {
  public:
    WebContexts() = delete;

    // <appSupport>/WebKit for data and the cookie file, caches under the user's cache folder. Outside
    // "webkitDataStore" (pruning) and apart from the item "cookies" (Clear Cookies deletes it).
    static WebContextPtr defaultContext();
    static WebContextPtr makeEphemeral();
    // cookieFile: persistent contexts only; the engine forbids it on non-persistent ones.
    static void configure(WebKitWebContext* context, const std::optional<std::string>& cookieFile);
};

} // namespace tav
