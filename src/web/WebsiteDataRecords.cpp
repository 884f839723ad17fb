/*
 * Clears the given types of website data from a context in two asynchronous stages: the manager
 * first fetches the records, then the callback asks for each one's removal. The function returns
 * before either has happened, and no one is told when the removals end.
 */
#include "web/WebsiteDataRecords.hpp"

#include <memory>

namespace tav {

void removeWebsiteDataRecords(WebKitWebContext* context, WebKitWebsiteDataTypes types) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context);
    struct Request {
        WebKitWebsiteDataManager* manager;
        WebKitWebsiteDataTypes types;
    };
    // The request owns a reference to the manager, so it outlives the caller's context until the
    // callback drops it.
    auto request = std::make_unique<Request>(Request{WEBKIT_WEBSITE_DATA_MANAGER(g_object_ref(manager)), types});
    webkit_website_data_manager_fetch(
        manager, types, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Request> request(static_cast<Request*>(data));
            // A failed fetch gives a null list: nothing is removed and the error is not reported.
            GList* records = webkit_website_data_manager_fetch_finish(request->manager, result, nullptr);
            for (GList* item = records; item; item = item->next) {
                GList one{item->data, nullptr, nullptr};
                webkit_website_data_manager_remove(request->manager, request->types, &one, nullptr, nullptr, nullptr);
            }
            g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
            g_object_unref(request->manager);
        },
        request.release());
}

} // namespace tav
