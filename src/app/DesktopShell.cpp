#include "app/DesktopShell.hpp"

#include "app/AppController.hpp"
#include "app/status/StatusItemHelper.hpp"
#include "app/trackers/MouseScreenTrackerController.hpp"
#include "platform/DesktopStatusItem.hpp"
#include "platform/ScreenSpace.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11TrackerWindows.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "ui/sidebar/SidebarIconGroupsView.hpp"
#include "ui/sidebar/SidebarIconView.hpp"
#include "web/stores/PadWebViewDataStores.hpp"

#include <malloc.h>

namespace tav {

struct DesktopShell::Impl {
    Impl(DesktopShell& host, DataStore& store, Scheduler& scheduler, X11EventConnection& connection)
        : windows(connection, scheduler), trackers(scheduler, host, ScreenSpace::shared(), windows),
          status(scheduler, store, [] { return std::make_unique<DesktopStatusItem>(); }) {}
    X11TrackerWindows windows;
    MouseScreenTrackerController trackers;
    StatusItemHelper status;
};

DesktopShell::DesktopShell(Parts parts)
    : impl_(std::make_unique<Impl>(*this, parts.store, parts.scheduler, parts.connection)), store_(parts.store),
      sidebar_(parts.sidebar), icons_(parts.icons), notificationsWindow_(parts.notificationsWindow),
      controller_(parts.controller), screens_(parts.screens), scheduler_(parts.scheduler) {
    impl_->status.setClickOutsideMonitor(&parts.monitor);
    impl_->status.setHooks({
        .slideInCurrentWorkspace = [this] { slideInCurrentWorkspace(); },
        .slideOut = [this] { slideOut(); },
        .popUpMenu = std::move(parts.statusMenu),
    });
}

DesktopShell::~DesktopShell() = default;

void DesktopShell::updateStatusItem() { impl_->status.updateStatusItem(); }

void DesktopShell::setSidebarShown(bool shown) { sidebar_.sidebarShown = shown; }

void DesktopShell::refreshSidebarIcons() { sidebar_.refreshIcons(); }

void DesktopShell::removeWorkspaceData(const std::string& workspaceID) {
    PadWebViewDataStores::shared().remove(workspaceID);
}

void DesktopShell::forgetWorkspaceIcons(const std::string& workspaceID) {
    icons_.workspaceIconCache.erase(workspaceID);
    icons_.workspaceIconCache.erase(workspaceID + "$");
}

void DesktopShell::refreshSidebarIcon(const std::string& workspaceID) {
    auto* sidebar = sidebar_.sidebar();
    if (!sidebar) return;
    for (auto* view : sidebar->iconGroupsView()->views())
        if (auto* icon = dynamic_cast<SidebarIconView*>(view); icon && icon->workspaceID == workspaceID)
            icon->updateLayout();
}

void DesktopShell::loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                                     std::int64_t weight) {
    icons_.loadIcon(workspaceID, address, primary ? IconRole::Primary : IconRole::Secondary, weight);
}

void DesktopShell::renameWorkspace(const std::string& oldID, const std::string& newID) {
    icons_.renameWorkspaceIcons(oldID, newID);
    if (auto* sidebar = sidebar_.sidebar()) sidebar->iconGroupsView()->renameWorkspace(oldID, newID);
}

std::string DesktopShell::notificationsListPadID() const { return notificationsWindow_.currPadID(); }
void DesktopShell::clearNotificationsList() { notificationsWindow_.clear(); }
void DesktopShell::reloadNotificationsList() { notificationsWindow_.reload(); }
void DesktopShell::removeNotificationsListItem(std::size_t index) { notificationsWindow_.removeItem(index); }

void DesktopShell::refreshStatusImage() {
    StatusItem* item = impl_->status.statusItem();
    if (!item) return;
    auto picture = icons_.statusBarIcon();
    if (picture) item->setImage(picture);
}

void DesktopShell::rebuildTrackers() { impl_->trackers.rebuildTrackers(); }
void DesktopShell::showTrackers() { impl_->trackers.showTrackers(); }
void DesktopShell::raiseTrackers() { impl_->trackers.raiseTrackers(); }
void DesktopShell::refreshAddIcon() { icons_.refreshAddIcon(); }
void DesktopShell::removePrivateWebsiteData(const std::string& workspaceID) {
    PadWebViewDataStores::shared().remove(workspaceID);
}

void DesktopShell::releaseWorkspaceMemory(const std::string& workspaceID) {
    // A private workspace's context keeps its network process alive while it is cached.
    PadWebViewDataStores::shared().release(workspaceID);
    // The closed pages' heap stays with the process until malloc is asked to give it back; once, after the
    // engine has finished its own teardown.
    if (trim_.isPending()) return;
    trim_ = scheduler_.schedule(kTrimDelaySeconds, [] { malloc_trim(0); });
}

bool DesktopShell::disableMouseSlide() const { return store_.globalPrefs().disableMouseSlideOrDefault(); }
bool DesktopShell::disableBothEdgeSlide() const { return store_.globalPrefs().disableBothEdgeSlideOrDefault(); }
bool DesktopShell::triggerPlaceIsCorner() const {
    return store_.globalPrefs().padTriggerPlaceOrDefault() == PadTriggerPlace::Corner;
}
bool DesktopShell::followsScreen() const {
    return store_.globalPrefs().multiScreenBehaviorOrDefault() == MultiScreenBehavior::followScreen;
}
bool DesktopShell::isSlidIn() const { return store_.globalPrefs().mainState == PadState::Normal; }
int DesktopShell::mainPosition() const { return int(store_.globalPrefs().mainPosition.rawValue); }
void DesktopShell::setMainPosition(int position) { store_.setMainPosition(PadPosition(position)); }
std::optional<std::uint32_t> DesktopShell::currMainScreen() const { return controller_.slides.currMainScreen(); }
std::optional<std::string> DesktopShell::dockOrientation() const { return screens_.dockOrientation(); }
void DesktopShell::slideInCurrentWorkspace() { controller_.slides.slideInCurrentWorkspace(); }
void DesktopShell::slideOut() { controller_.slides.slideOut(); }

} // namespace tav
