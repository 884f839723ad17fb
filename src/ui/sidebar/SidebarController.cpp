#include "ui/sidebar/SidebarController.hpp"

#include "pads/Pad.hpp"
#include "pads/PadWindows.hpp"
#include "platform/Log.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "ui/sidebar/SettingsPanel.hpp"
#include "ui/sidebar/SidebarMainMenu.hpp"

#include <algorithm>

namespace tav {

SidebarController::SidebarController(Services services) : services_(std::move(services)) {}

SidebarController::~SidebarController() { shutdown(); }

void SidebarController::shutdown() {
    watchStrip(nullptr);
    resizeObserver_.disconnect();
    pendingReload_.disconnect();
    if (sidebar_ && sidebar_->get_parent()) sidebar_->get_parent()->remove(*sidebar_);
    sidebar_.reset();
    attachedPad_ = nullptr;
    currPadID_.clear();
}

void SidebarController::recount() { iconsCount_ = sidebar::countIcons(store().workspaceInfos().workspaceGroups); }

void SidebarController::refreshIcons() {
    recount();
    if (!sidebar_) return;
    updateScale();
    sidebar_->refresh();
}

void SidebarController::setStripWidth(Pad& pad) {
    const double width = sidebar::stripWidth(scaleRatio_);
    if (pad.sideStripWidth() != width) pad.setSideStripWidth(width);
}

void SidebarController::reload() {
    recount();
    if (sidebar_) {
        updateScale();
        sidebar_->refresh();
    }
    if (Pad* pad = actions().padWindows.window(currPadID_)) setStripWidth(*pad);
}

void SidebarController::updateScale() {
    // The pad's whole frame, not its window: a sliding pad's window is clipped to the screen, and the column
    // must not shrink (and the page re-lay out) with it.
    auto* pad = dynamic_cast<Pad*>(sidebar_->get_toplevel());
    if (!pad || pad->frameHeight() <= 0) return; // in no placed pad yet
    scaleRatio_ = sidebar::scaleRatio(iconsCount_, pad->frameHeight());
    if (Pad* pad = actions().padWindows.window(currPadID_)) setStripWidth(*pad);
    sidebar_->applyScale();
}

void SidebarController::attach(const std::string& padID, Pad& pad) {
    if (!sidebar_) {
        sidebar_ = std::make_unique<SidebarView>(*this);
        sidebar_->iconGroupsView()->onReorderFinish = [this](Gtk::Widget& view, std::size_t from, std::size_t to) {
            moveWorkspaceGroup(view, from, to);
        };
    }
    currPadID_ = padID;
    if (auto* parent = sidebar_->get_parent()) parent->remove(*sidebar_);
    pad.sideView().add(*sidebar_);
    watchStrip(&pad.sideView());
    sidebar_->show();
    attachedPad_ = &pad;

    // One observer, for the last attached pad only. Reloading changes size requests, so it runs from an
    // idle, never inside the layout that placed the frame.
    resizeObserver_.disconnect();
    resizeObserver_ = pad.signalFrameResized().connect([this] {
        if (!pendingReload_.connected())
            pendingReload_ = Glib::signal_idle().connect([this] {
                reload();
                return false;
            });
    });

    sidebar_->pinToSuperview();
    setStripWidth(pad);
    refreshIcons();
}

void SidebarController::watchStrip(Gtk::Widget* strip) {
    if (watchedStrip_ && stripDestroyId_) g_signal_handler_disconnect(watchedStrip_, stripDestroyId_);
    watchedStrip_ = strip ? strip->gobj() : nullptr;
    stripDestroyId_ = watchedStrip_ ? g_signal_connect(watchedStrip_, "destroy", G_CALLBACK(stripDestroyed), this) : 0;
}

void SidebarController::stripDestroyed(GtkWidget*, gpointer self) {
    // A closing pad would destroy its children: the sidebar leaves first and waits for the next attach.
    auto* controller = static_cast<SidebarController*>(self);
    if (controller->sidebar_ && controller->sidebar_->get_parent())
        controller->sidebar_->get_parent()->remove(*controller->sidebar_);
    controller->resizeObserver_.disconnect();
    controller->pendingReload_.disconnect();
    controller->watchStrip(nullptr);
}

void SidebarController::moveWorkspaceGroup(Gtk::Widget& view, std::size_t, std::size_t to) {
    // The icon names the workspace; its list index could be stale against the stored list.
    auto* icon = dynamic_cast<SidebarIconView*>(&view);
    if (!icon) return;
    if (!store().moveWorkspaceGroup(icon->workspaceID, to))
        log::warning("Sidebar: no stored workspace " + icon->workspaceID + " at " + std::to_string(to));
}

void SidebarController::showSidebarMainMenu(Gtk::Widget& button) {
    if (actions().settingsPanel.settingsPanelShown()) actions().settingsPanel.hideSettingsPanel(false);
    sidebarMenuShown = true;
    // A menu that never showed must not leave the side strip ignoring mouse-ups.
    if (!actions().mainMenu.showMainMenu(button, [this] { sidebarMenuShown = false; })) sidebarMenuShown = false;
}

void SidebarController::updateTooltip(const std::string& workspaceID) {
    if (!sidebar_) return;
    const std::string recipe = services_.recipeTooltip ? services_.recipeTooltip(workspaceID) : std::string();
    const auto newest = notes().note(workspaceID, 0, true);
    // Plain text: page and recipe texts are never markup.
    sidebar_->iconGroupsView()->set_tooltip_text(sidebar::tooltipText(recipe, newest));
}

} // namespace tav
