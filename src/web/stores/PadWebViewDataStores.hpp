#pragma once
// Website data kept apart per private workspace: one engine context per workspace, its files under
// <appSupport>/webkitDataStore/<workspace id>. A workspace's folder lives until the workspace goes. The folder
// holds what the pads' website data is kept in and cleared from: these stores, the legacy cookie keeper, and
// the clearing of cookies and caches.
#include "state/WebsiteFoldersInUse.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/engine/WebContextPtr.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tav {

class PadWebViewDataStores {
  public:
    // Makes the persistent context whose files live in the given folder.
    using ContextMaker = std::function<WebContextPtr(const std::string& folder)>;

    static PadWebViewDataStores& shared();
    PadWebViewDataStores(std::string webkitDataStorePath, ContextMaker maker);

    const std::string& webkitDataStorePath() const { return path_; }

    // The workspace's context for this run; null for an id that cannot name a folder (the caller falls
    // back to a non-persistent store).
    WebContextPtr dataStoreForWorkspace(const std::string& workspaceID);
    // The context a top-level view loads in for the store chosen for it; a workspace whose id cannot name a
    // folder gets a non-persistent one.
    WebContextPtr contextFor(WebStoreChoice choice, const std::string& workspaceID);
    // Drops the cached context first: a live network process could otherwise write into the deleted folder.
    void remove(const std::string& workspaceID);
    // Drops the cached context and keeps the folder; once no page uses the context its processes end.
    void release(const std::string& workspaceID) { dataStores_.erase(workspaceID); }
    // Deletes every item the stored documents no longer name.
    void pruneUnused(const WebsiteFoldersInUse& inUse);
    // Deletes every item; the cached contexts stay.
    void removeAll();

  private:
    std::string path_;
    ContextMaker maker_;
    std::map<std::string, WebContextPtr> dataStores_;
};

// The persistent context of a workspace folder: data under the folder, caches under "cache", cookies in
// the file "cookieStorage".
WebContextPtr makeWorkspaceWebContext(const std::string& folder);

} // namespace tav
