#include "app/DesktopShell.hpp"

#include "app/AppController.hpp"
#include "app/MouseScreenTrackerController.hpp"
#include "app/StatusItemHelper.hpp"
#include "app/UnbuiltSteps.hpp"
#include "platform/DesktopStatusItem.hpp"
#include "platform/ScreenSpace.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11TrackerWindows.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "ui/SidebarController.hpp"
#include "ui/SidebarIconGroupsView.hpp"
#include "ui/SidebarIconView.hpp"
#include "web/PadWebViewDataStores.hpp"

namespace tav {

struct DesktopShell::Impl {
    Impl(DesktopShell& host, DataStore& store, Scheduler& scheduler, X11EventConnection& connection)
        : windows(connection, scheduler), trackers(scheduler, host, ScreenSpace::shared(), windows),
          status(scheduler, store, [] { return std::make_unique<DesktopStatusItem>(); }) {}
    X11TrackerWindows windows;
    MouseScreenTrackerController trackers;
    StatusItemHelper status;
    std::function<bool(std::function<void()>)> statusMenu;
};

DesktopShell::DesktopShell(DataStore& store, Scheduler& scheduler, SidebarController& sidebar, IconStore& icons,
                           UnbuiltSteps& unbuilt, X11EventConnection& connection)
    : impl_(std::make_unique<Impl>(*this, store, scheduler, connection)), store_(store), sidebar_(sidebar),
      icons_(icons), unbuilt_(unbuilt) {}

DesktopShell::~DesktopShell() = default;

void DesktopShell::connect(AppController& controller, MainScreens& screens, ClickOutsideMonitor& monitor) {
    controller_ = &controller;
    screens_ = &screens;
    impl_->status.setClickOutsideMonitor(&monitor);
    impl_->status.setHooks({
        .slideInCurrentWorkspace = [this] { slideInCurrentWorkspace(); },
        .slideOut = [this] { slideOut(); },
        .popUpMenu =
            [this](std::function<void()> closed) {
                if (impl_->statusMenu) return impl_->statusMenu(std::move(closed));
                if (closed) closed();
                return false;
            },
    });
}

void DesktopShell::setStatusMenu(std::function<bool(std::function<void()>)> popUp) {
    impl_->statusMenu = std::move(popUp);
}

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

void DesktopShell::loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary) {
    icons_.loadIcon(workspaceID, address, primary ? IconRole::Primary : IconRole::Secondary, 1);
}

std::string DesktopShell::notificationsListPadID() const { return unbuilt_.notificationsListPadID(); }
// With no list open these have nothing to change.
void DesktopShell::clearNotificationsList() {}
void DesktopShell::reloadNotificationsList() {}
void DesktopShell::removeNotificationsListItem(std::size_t) {}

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
std::optional<std::uint32_t> DesktopShell::currMainScreen() const {
    return controller_ ? controller_->currMainScreen() : std::nullopt;
}
std::optional<std::string> DesktopShell::dockOrientation() const {
    return screens_ ? screens_->dockOrientation() : std::nullopt;
}
void DesktopShell::slideInCurrentWorkspace() {
    if (controller_) controller_->slideInCurrentWorkspace();
}
void DesktopShell::slideOut() {
    if (controller_) controller_->slideOut();
}

} // namespace tav
