/*
 * Masks the cookie bit out of the full set of website data types and has the remaining kinds
 * removed for one context.
 */
#include "web/stores/WebCacheCleaner.hpp"

#include "web/engine/WebContexts.hpp"
#include "web/stores/WebsiteDataRecords.hpp"

#include <webkit2/webkit2.h>

namespace tav {

void WebCacheCleaner::clean(WebKitWebContext* context) {
    removeWebsiteDataRecords(
        context, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_ALL & ~WEBKIT_WEBSITE_DATA_COOKIES));
}

void WebCacheCleaner::clean() { clean(WebContexts::defaultContext().get()); }

} // namespace tav
