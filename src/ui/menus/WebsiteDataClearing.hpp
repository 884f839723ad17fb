#pragma once
// The web engine's data as the menu's clearing rows remove it: the shared store's cookies and caches, and the
// private workspaces' stores.
namespace tav {

class WebsiteDataClearing {
  public:
    virtual ~WebsiteDataClearing() = default;

    virtual void clearAllCookies() = 0;
    virtual void removeAllWebsiteDataStores() = 0;
    virtual void cleanWebCache() = 0;
};

} // namespace tav
