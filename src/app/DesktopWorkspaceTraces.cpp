#include "app/DesktopWorkspaceTraces.hpp"

#include "recipes/IconStore.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "ui/sidebar/SidebarIconGroupsView.hpp"
#include "web/stores/CookieHelper.hpp"
#include "web/stores/PadWebViewDataStores.hpp"
#include "web/stores/WebCacheCleaner.hpp"

#include <malloc.h>

namespace tav {

void DesktopWorkspaceTraces::loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                                               std::int64_t weight) {
    icons_.loadIcon(workspaceID, address, primary ? IconRole::Primary : IconRole::Secondary, weight);
}

void DesktopWorkspaceTraces::renameWorkspace(const std::string& oldID, const std::string& newID) {
    icons_.renameWorkspaceIcons(oldID, newID);
    if (auto* sidebar = sidebar_.sidebar()) sidebar->iconGroupsView()->renameWorkspace(oldID, newID);
}

void DesktopWorkspaceTraces::forgetWorkspaceIcons(const std::string& workspaceID) {
    icons_.workspaceIconCache.erase(workspaceID);
    icons_.workspaceIconCache.erase(workspaceID + "$");
}

void DesktopWorkspaceTraces::removeWebsiteData(const std::string& workspaceID) {
    PadWebViewDataStores::shared().remove(workspaceID);
}

void DesktopWorkspaceTraces::releaseWorkspaceMemory(const std::string& workspaceID) {
    // A private workspace's context keeps its network process alive while it is cached.
    PadWebViewDataStores::shared().release(workspaceID);
    // The closed pages' heap stays with the process until malloc is asked to give it back; once, after the
    // engine has finished its own teardown.
    if (trim_.isPending()) return;
    trim_ = scheduler_.schedule(kTrimDelaySeconds, [] { malloc_trim(0); });
}

void DesktopWorkspaceTraces::clearAllCookies() { CookieHelper::clearAllCookies(); }

void DesktopWorkspaceTraces::removeAllWebsiteDataStores() { PadWebViewDataStores::shared().removeAll(); }

void DesktopWorkspaceTraces::cleanWebCache() { WebCacheCleaner::clean(); }

} // namespace tav
