/*
 * Starts an asynchronous fetch whose callback issues the removals; a heap-allocated Request
 * carries the manager and the types from one to the other.
 */
#include "web/stores/WebsiteDataRecords.hpp"

#include "platform/GOwned.hpp"

#include <memory>

namespace tav {

namespace {
void freeRecords(GList* records) {
    g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
}
} // namespace

void removeWebsiteDataRecords(WebKitWebContext* context, WebKitWebsiteDataTypes types) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context);
    struct Request {
        GRef<WebKitWebsiteDataManager> manager;
        WebKitWebsiteDataTypes types;
    };
    auto request = std::make_unique<Request>(Request{GRef<WebKitWebsiteDataManager>::retain(manager), types});
    webkit_website_data_manager_fetch(
        manager, types, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Request> request(static_cast<Request*>(data));
            // Owns the fetched list and its records until the callback ends. A failed fetch gives
            // a null list, so the loop does not run.
            const GBox<GList, freeRecords> records(
                webkit_website_data_manager_fetch_finish(request->manager.get(), result, nullptr));
            for (GList* item = records.get(); item; item = item->next) {
                // A single-node list on the stack that borrows the record, which lets each removal
                // name just one without relinking the fetched list.
                GList one{item->data, nullptr, nullptr};
                webkit_website_data_manager_remove(request->manager.get(), request->types, &one, nullptr, nullptr,
                                                   nullptr);
            }
        },
        request.release());
}

} // namespace tav
