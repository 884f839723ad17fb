/*
 * Maps each workspace id to one cached context and one folder under path_. A lookup makes the
 * context through maker_ on first use and reuses it afterwards. Removal drops the cache entry and
 * deletes the folder, then, if a context was cached, has the engine clear its data and deletes the
 * folder again. Pruning and removing everything work from the names on disk and leave the map
 * untouched.
 */
#include "web/stores/PadWebViewDataStores.hpp"

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "state/MacOSUtils.hpp"
#include "web/engine/WebContexts.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>

namespace tav {

namespace fs = std::filesystem;

WebContextPtr makeWorkspaceWebContext(const std::string& folder) {
    WebContexts::makeHttpCacheFolder(paths::join(folder, "cache"));
    const auto manager = GRef<WebKitWebsiteDataManager>::adopt(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", folder.c_str(), "base-cache-directory",
                     paths::join(folder, "cache").c_str(), nullptr)));
    WebContextPtr made = adoptWebContext(webkit_web_context_new_with_website_data_manager(manager.get()));
    // The workspace's page icons stay in its own folder and go with it.
    WebContexts::configure(made.get(), paths::join(folder, "cookieStorage"),
                           paths::join(paths::join(folder, "cache"), "icondatabase"));
    return made;
}

PadWebViewDataStores& PadWebViewDataStores::shared() {
    static PadWebViewDataStores stores(
        paths::join(MacOSUtils::shared().applicationSupportDirectory(), "webkitDataStore"), makeWorkspaceWebContext);
    return stores;
}

PadWebViewDataStores::PadWebViewDataStores(std::string webkitDataStorePath, ContextMaker maker)
    : path_(std::move(webkitDataStorePath)),
      maker_(std::move(maker)) {}

WebContextPtr PadWebViewDataStores::contextFor(WebStoreChoice choice, const std::string& workspaceID) {
    if (choice == WebStoreChoice::defaultStore) return WebContexts::defaultContext();
    if (choice == WebStoreChoice::workspace)
        if (WebContextPtr context = dataStoreForWorkspace(workspaceID)) return context;
    return WebContexts::makeEphemeral();
}

WebContextPtr PadWebViewDataStores::dataStoreForWorkspace(const std::string& workspaceID) {
    if (!paths::isSafePathComponent(workspaceID)) {
        log::warning("refused website data folder for workspace id " + workspaceID);
        return nullptr;
    }
    // Later calls for the same id share one context, so two data managers are not opened on the
    // same folder while the entry stays cached.
    auto it = dataStores_.find(workspaceID);
    if (it != dataStores_.end()) return it->second;
    WebContextPtr made = maker_(paths::join(path_, workspaceID));
    dataStores_[workspaceID] = made;
    return made;
}

void PadWebViewDataStores::remove(const std::string& workspaceID) {
    // Checked before the join, because the folder is deleted recursively and an id of ".." would
    // name the parent of path_.
    if (!paths::isSafePathComponent(workspaceID)) {
        log::warning("refused to remove website data folder for workspace id " + workspaceID);
        return;
    }
    const auto cached = dataStores_.find(workspaceID);
    // Copied before the erase, which may drop the map's last reference; the clear below still
    // needs the context.
    const WebContextPtr context = cached != dataStores_.end() ? cached->second : nullptr;
    dataStores_.erase(workspaceID);
    const std::string folder = paths::join(path_, workspaceID);
    paths::removeTree(folder);
    // No context was cached for this id, so there is no engine data manager to clear and deleting
    // the folder was enough.
    if (!context || !WEBKIT_IS_WEB_CONTEXT(context.get())) return;
    // A page made just before may still have its network process writing there: once that process has
    // answered a clear of everything, what it wrote meanwhile goes too.
    struct Pending {
        WebContextPtr context;
        std::string folder;
    };
    // A time span of 0 clears data of any age. Pending holds the context until the callback has
    // run, and the callback ignores a failed clear: the folder is deleted the second time either
    // way.
    webkit_website_data_manager_clear(
        webkit_web_context_get_website_data_manager(context.get()), WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            paths::removeTree(pending->folder);
        },
        new Pending{context, folder});
}

namespace {
// Collects the names before the callers delete anything, so the deletions cannot disturb the
// iteration. A missing folder gives an empty list, and an error partway ends the listing with the
// names read so far.
std::vector<std::string> itemNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}
} // namespace

void PadWebViewDataStores::pruneUnused(const WebsiteFoldersInUse& inUse) {
    for (const std::string& name : itemNames(path_)) {
        if (inUse.covers(name)) continue;
        paths::removeTree(paths::join(path_, name));
    }
}

void PadWebViewDataStores::removeAll() {
    for (const std::string& name : itemNames(path_))
        paths::removeTree(paths::join(path_, name));
}

} // namespace tav
