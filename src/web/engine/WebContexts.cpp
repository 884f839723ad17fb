#include "web/engine/WebContexts.hpp"

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "state/MacOSUtils.hpp"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

namespace tav {

namespace {

// Visited addresses end up in these (HTTP cache, page icons): nobody else may read them.
void makePrivateFolder(const std::string& path) {
    if (g_mkdir_with_parents(path.c_str(), 0700) != 0 || g_chmod(path.c_str(), 0700) != 0)
        log::warning("cannot make the cache folder private: " + path);
}

} // namespace

std::string WebContexts::cacheDirectory() {
    const std::string path = paths::join(paths::userCacheDir(), TAV_APP_ID);
    makePrivateFolder(path);
    return path;
}

void WebContexts::makeHttpCacheFolder(const std::string& baseCacheDirectory) {
    makePrivateFolder(paths::join(baseCacheDirectory, "WebKitCache"));
}

void WebContexts::configure(WebKitWebContext* context, const std::optional<std::string>& cookieFile,
                            const std::string& faviconFolder) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context);
    if (cookieFile) {
        webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                     cookieFile->c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    }
    webkit_website_data_manager_set_persistent_credential_storage_enabled(manager, FALSE);
    // Page icons reach the pads through the favicon database; it must be on before the first load.
    webkit_web_context_set_favicon_database_directory(context, faviconFolder.c_str());
    // The TLS errors policy stays at its default: a certificate the system does not trust fails the load.
}

WebContextPtr WebContexts::defaultContext() {
    static WebContextPtr context = [] {
        const std::string data = paths::join(MacOSUtils::shared().applicationSupportDirectory(), "WebKit");
        const std::string cache = paths::join(cacheDirectory(), "WebKit");
        makeHttpCacheFolder(cache);
        const auto manager = GRef<WebKitWebsiteDataManager>::adopt(
            WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory",
                                                     data.c_str(), "base-cache-directory", cache.c_str(), nullptr)));
        WebContextPtr made = adoptWebContext(webkit_web_context_new_with_website_data_manager(manager.get()));
        configure(made.get(), paths::join(data, "cookies.sqlite"), paths::join(cache, "icondatabase"));
        return made;
    }();
    return context;
}

WebContextPtr WebContexts::makeEphemeral() {
    WebContextPtr made = adoptWebContext(webkit_web_context_new_ephemeral());
    // The engine only reads an ephemeral context's icon database; this one nothing ever writes.
    configure(made.get(), std::nullopt, paths::join(paths::join(cacheDirectory(), "WebKit"), "ephemeral-icons"));
    return made;
}

} // namespace tav
