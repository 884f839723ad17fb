/*
 * Keeps the column of workspace icons in step with the stored groups. reload compares ids first
 * and rebuilds the list only on a difference, moving reusable icons over and creating the others.
 * The icons belong to owned_, while the GTK container merely shows them, so an icon has to leave
 * the container before its owner drops it. Drag events are passed on to the icon concerned.
 */
#include "ui/sidebar/SidebarIconGroupsView.hpp"

#include "state/DataStore.hpp"
#include "ui/sidebar/SidebarHost.hpp"

#include <algorithm>

namespace tav {

SidebarIconGroupsView::SidebarIconGroupsView(SidebarHost& controller)
    : DraggingStackView(Gtk::ORIENTATION_VERTICAL),
      controller_(controller) {
    set_halign(Gtk::ALIGN_CENTER);
    set_valign(Gtk::ALIGN_START);
}

SidebarIconGroupsView::~SidebarIconGroupsView() {
    // Runs before owned_ is destroyed, so the icons leave while the container is still whole; one
    // without this parent is skipped.
    for (auto& icon : owned_)
        if (icon->get_parent() == this) remove(*icon);
}

std::vector<SidebarIconView*> SidebarIconGroupsView::icons() const {
    std::vector<SidebarIconView*> result;
    for (auto* view : views())
        if (auto* icon = dynamic_cast<SidebarIconView*>(view)) result.push_back(icon);
    return result;
}

SidebarIconView* SidebarIconGroupsView::iconFor(const std::string& workspaceID) const {
    for (auto* icon : icons())
        if (icon->workspaceID == workspaceID) return icon;
    return nullptr;
}

void SidebarIconGroupsView::reload() {
    const auto& groups = controller_.store().workspaceInfos().workspaceGroups;
    auto current = icons();
    std::vector<std::string> ids;
    for (auto* icon : current)
        ids.push_back(icon->workspaceID);
    if (sidebar::iconsMatchGroups(ids, groups)) {
        // Same workspaces in the same order: the widgets stay packed and only their layout is
        // brought up to date.
        for (auto* icon : current)
            icon->updateLayout();
        return;
    }
    const double s = controller_.scaleRatio();
    std::vector<std::unique_ptr<SidebarIconView>> next;
    for (const auto& planned : sidebar::reloadPlan(ids, groups)) {
        if (planned.reuse) {
            SidebarIconView* icon = current[*planned.reuse];
            auto it = std::find_if(owned_.begin(), owned_.end(), [icon](const auto& p) { return p.get() == icon; });
            // Leaves a null pointer behind in owned_, which is harmless to later searches because
            // the plan names each icon at most once.
            next.push_back(std::move(*it));
            next.back()->updateLayout();
        } else {
            auto icon = std::make_unique<SidebarIconView>(controller_, planned.workspaceID);
            // The same size and inset that the sidebar layout derives from the scale: at 0.5 they
            // are 15 and 3.
            icon->setIconSize(30 * s);
            icon->iconInset = 6 * s;
            icon->updateLayout();
            icon->observeIcons();
            next.push_back(std::move(icon));
        }
    }
    // Removing an unmanaged child leaves it alive; icons of vanished workspaces go with `owned_`.
    for (auto* view : views())
        remove(*view);
    owned_ = std::move(next);
    for (auto& icon : owned_) {
        pack_start(*icon, Gtk::PACK_SHRINK);
        icon->show();
    }
}

void SidebarIconGroupsView::renameWorkspace(const std::string& oldID, const std::string& newID) {
    // Changes the id on the living icon, so a later reload finds it under the new id and reuses
    // it. An unknown old id does nothing.
    if (auto* icon = iconFor(oldID)) icon->workspaceID = newID;
}

void SidebarIconGroupsView::dragStarted(Gtk::Widget& view) {
    // A press that has become a drag must not go on to act as a press on the icon.
    if (auto* icon = dynamic_cast<SidebarIconView*>(&view)) icon->cancelPress();
}

void SidebarIconGroupsView::dragReleased(Gtk::Widget& view, const GdkEvent* event) {
    if (auto* icon = dynamic_cast<SidebarIconView*>(&view)) icon->mouseUp(event);
}

} // namespace tav
