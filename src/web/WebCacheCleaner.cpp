/*
 * Clears website data from a WebKit context by fetching its records and then removing them one by
 * one. Cache and cookie clearing share that path and differ in the data types they pass. The work
 * is asynchronous: the calls return before anything is removed, and no completion or failure is
 * reported. Clearing cookies also empties the legacy data stores and deletes an item on disk.
 */
#include "web/WebCacheCleaner.hpp"

#include "platform/Paths.hpp"
#include "state/MacOSUtils.hpp"
#include "web/PadWebsiteDataStoreLegacy.hpp"
#include "web/WebContexts.hpp"

#include <webkit2/webkit2.h>

namespace tav {

namespace {

// Fetches the records of the given kinds and removes them one request per record, in the order received.
void removeRecordsOfTypes(WebKitWebContext* context, WebKitWebsiteDataTypes types) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context);
    struct Request {
        WebKitWebsiteDataManager* manager;
        WebKitWebsiteDataTypes types;
    };
    // The fetch finishes after this function has returned, so the request lives on the heap and
    // holds its own reference to the manager; the callback releases both.
    auto* request = new Request{WEBKIT_WEBSITE_DATA_MANAGER(g_object_ref(manager)), types};
    webkit_website_data_manager_fetch(manager, types, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* request = static_cast<Request*>(data);
            // A failed fetch gives a null list, so the loop removes nothing and the cleanup below
            // still runs.
            GList* records = webkit_website_data_manager_fetch_finish(request->manager, result, nullptr);
            for (GList* item = records; item; item = item->next) {
                // A one-element list on the stack that borrows the record; the reference itself is
                // dropped when the whole list is freed below.
                GList one{item->data, nullptr, nullptr};
                webkit_website_data_manager_remove(request->manager, request->types, &one, nullptr, nullptr, nullptr);
            }
            g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
            g_object_unref(request->manager);
            delete request;
        },
        request);
}

} // namespace

void WebCacheCleaner::clean(WebKitWebContext* context) {
    // The mask takes the cookie bit out of the full set, so clearing the cache does not sign users
    // out through lost cookies.
    removeRecordsOfTypes(context, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_ALL & ~WEBKIT_WEBSITE_DATA_COOKIES));
}

void WebCacheCleaner::clean() { clean(WebContexts::defaultContext().get()); }

void CookieHelper::clearAllCookies(WebKitWebContext* context, const std::string& cookiesItem) {
    removeRecordsOfTypes(context, WEBKIT_WEBSITE_DATA_COOKIES);
    // The program's own HTTP sessions keep no cookie jar, so there is no second cookie storage to clear.
    PadWebsiteDataStoreLegacy::shared().clearAll();
    // Runs without waiting for the engine's removal, which is still under way at this point.
    paths::removeTree(cookiesItem);
}

void CookieHelper::clearAllCookies() {
    clearAllCookies(WebContexts::defaultContext().get(),
        paths::join(MacOSUtils::shared().applicationSupportDirectory(), "cookies"));
}

} // namespace tav
