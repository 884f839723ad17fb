#pragma once
// The engine contexts pads load in: the program's persistent default, a fresh non-persistent one per
// private-cookie pad, and the private workspaces' own (PadWebViewDataStores). Each is set up once, here.
#include "web/engine/WebContextPtr.hpp"

#include <optional>
#include <string>

namespace tav {

class WebContexts {
  public:
    WebContexts() = delete;

    // <appSupport>/WebKit for data and the cookie file, caches and page icons in our own cache folder (0700).
    // Outside "webkitDataStore" (pruning) and apart from the item "cookies" (Clear Cookies deletes it).
    static WebContextPtr defaultContext();
    static WebContextPtr makeEphemeral();
    // cookieFile: persistent contexts only; the engine forbids it on non-persistent ones. The engine's own
    // default for page icons is a shared folder outside ours, so every context names its own.
    static void configure(WebKitWebContext* context, const std::optional<std::string>& cookieFile,
                          const std::string& faviconFolder);
    // $XDG_CACHE_HOME/app.tavloren.Tavloren, made private to the user.
    static std::string cacheDirectory();
    // The engine makes its HTTP cache folder world-readable; made here first, it stays the user's own.
    static void makeHttpCacheFolder(const std::string& baseCacheDirectory);
};

} // namespace tav
