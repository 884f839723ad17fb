/*
 * Passes requests from the pads, the slides and the program on to the sidebar, the edge trackers
 * and the status item. The trackers and the status item live in Impl, while the sidebar, icons and
 * stores belong to others and are only referenced. The last picture given to the status item is
 * remembered, so repeated refreshes cost the tray nothing.
 */
#include "app/DesktopShell.hpp"

#include "app/LivePads.hpp"
#include "app/Slides.hpp"
#include "app/TrackerPreferences.hpp"
#include "app/status/StatusImage.hpp"
#include "app/status/StatusItemHelper.hpp"
#include "app/trackers/MouseScreenTrackerController.hpp"
#include "platform/DesktopStatusItem.hpp"
#include "platform/ScreenSpace.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11TrackerWindows.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "ui/sidebar/SidebarIconGroupsView.hpp"
#include "ui/sidebar/SidebarIconView.hpp"

namespace tav {

struct DesktopShell::Impl {
    Impl(Slides& slides, GlobalPrefsStore& prefs, const MainScreens& screens, Scheduler& scheduler,
         X11EventConnection& connection, ClickOutsideMonitor& monitor, StatusItemHelper::MenuPopUp statusMenu)
        : preferences(prefs, slides, screens),
          windows(connection, scheduler),
          trackers(scheduler, preferences, slides, ScreenSpace::shared(), windows),
          status(scheduler, prefs, monitor, slides, std::move(statusMenu),
                 [] { return std::make_unique<DesktopStatusItem>(); }) {}
    // Declared before the trackers, which are built with references to the preferences and the
    // windows; members are built in this order and destroyed in reverse, so both are there for as
    // long as the trackers are.
    TrackerPreferences preferences;
    X11TrackerWindows windows;
    MouseScreenTrackerController trackers;
    StatusItemHelper status;
};

DesktopShell::DesktopShell(Parts parts)
    : impl_(std::make_unique<Impl>(parts.slides, parts.prefs, parts.screens, parts.scheduler, parts.connection,
                                   parts.monitor, std::move(parts.statusMenu))),
      store_(parts.store),
      prefs_(parts.prefs),
      notes_(parts.notes),
      sidebar_(parts.sidebar),
      icons_(parts.icons),
      notificationsWindow_(parts.notificationsWindow),
      live_(parts.live) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
DesktopShell::~DesktopShell() = default;

void DesktopShell::updateStatusItem() {
    impl_->status.updateStatusItem();
    // A new item shows nothing until it is given its image.
    statusImageShown_.reset();
    refreshStatusImage();
}

void DesktopShell::attachSidebar(const std::string& padID) {
    // A pad without a live window leaves the sidebar where it is.
    if (Pad* window = live_.window(padID)) sidebar_.attach(padID, *window);
}

void DesktopShell::setSidebarShown(bool shown) { sidebar_.sidebarShown = shown; }

void DesktopShell::refreshSidebarIcons() { sidebar_.refreshIcons(); }

void DesktopShell::refreshSidebarIcon(const std::string& workspaceID) {
    auto* sidebar = sidebar_.sidebar();
    // Before a sidebar exists there is nothing to redraw.
    if (!sidebar) return;
    // The list can hold views that are not workspace icons; the cast passes over those.
    for (auto* view : sidebar->iconGroupsView()->views())
        if (auto* icon = dynamic_cast<SidebarIconView*>(view); icon && icon->workspaceID == workspaceID)
            icon->updateLayout();
}

void DesktopShell::refreshStatusImage() {
    StatusItem* item = impl_->status.statusItem();
    if (!item) return;
    // The tray host reads the whole picture again on each change: only a different picture is one.
    auto picture = statusImage(icons_, store_, prefs_, notes_);
    // Compares the pointers, not the pixels: a new pixbuf that looks the same still counts as a
    // change. When no picture could be made, the old one stays up.
    if (!picture || picture == statusImageShown_) return;
    statusImageShown_ = picture;
    item->setImage(picture);
}

void DesktopShell::rebuildTrackers() { impl_->trackers.rebuildTrackers(); }
void DesktopShell::showTrackers() { impl_->trackers.showTrackers(); }
void DesktopShell::raiseTrackers() { impl_->trackers.raiseTrackers(); }

void DesktopShell::appearanceChanged() {
    // Comes first, so that views redrawn by the next calls find the new add icon.
    icons_.refreshAddIcon();
    refreshStatusImage();
    refreshSidebarIcons();
}

void DesktopShell::screensChanged() {
    refreshSidebarIcons();
    // The rebuild comes before the showing, so that showTrackers acts on trackers made for the
    // present screens.
    rebuildTrackers();
    showTrackers();
}

} // namespace tav
