#include "web/stores/CookieHelper.hpp"

#include "platform/Paths.hpp"
#include "state/MacOSUtils.hpp"
#include "web/engine/WebContexts.hpp"
#include "web/stores/PadWebsiteDataStoreLegacy.hpp"
#include "web/stores/WebsiteDataRecords.hpp"

#include <webkit2/webkit2.h>

namespace tav {

void CookieHelper::clearAllCookies(WebKitWebContext* context, const std::string& cookiesItem) {
    removeWebsiteDataRecords(context, WEBKIT_WEBSITE_DATA_COOKIES);
    // The program's own HTTP sessions keep no cookie jar, so there is no second cookie storage to clear.
    PadWebsiteDataStoreLegacy::shared().clearAll();
    paths::removeTree(cookiesItem);
}

void CookieHelper::clearAllCookies() {
    clearAllCookies(WebContexts::defaultContext().get(),
                    paths::join(MacOSUtils::shared().applicationSupportDirectory(), "cookies"));
}

} // namespace tav
