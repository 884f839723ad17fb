/*
 * Builds the sidebar column and positions its children by hand. setupLayout creates them all at
 * the origin; applyScale gives them new sizes and asks for a resize, and each allocation
 * recomputes the layout from the real height and places every child. refresh updates what the
 * children show without applying a new scale.
 */
#include "ui/sidebar/SidebarView.hpp"

#include "recipes/IconStore.hpp"
#include "state/PadInfo.hpp"
#include "ui/sidebar/SidebarHost.hpp"

#include <cmath>

namespace tav {

namespace {
// Rounds to the nearest whole pixel: 2.85 becomes 3.
int px(double v) { return int(std::round(v)); }
} // namespace

SidebarView::SidebarView(SidebarHost& controller) : controller_(controller) { setupLayout(); }

SidebarView::~SidebarView() {
    // Children are owned here, not by GTK: take them out before they go.
    for (Gtk::Widget* child : get_children())
        remove(*child);
}

void SidebarView::setupLayout() {
    const double s = controller_.scaleRatio();
    iconGroupsView_ = std::make_unique<SidebarIconGroupsView>(controller_);
    // At scale 1 this is 2.85, so 3 pixels between icons.
    iconGroupsView_->set_spacing(px(3 * s * 0.95));
    iconGroupsView_->reload();
    put(*iconGroupsView_, 0, 0);

    frontPageIcon_ = std::make_unique<SidebarIconView>(controller_, kIndexPageID);
    frontPageIcon_->setIconSize(30 * s);
    frontPageIcon_->iconInset = 9 * s;
    frontPageIcon_->updateLayout();
    frontPageIcon_->observeIcons();
    put(*frontPageIcon_, 0, 0);

    autoHideSwitch_ = std::make_unique<SidebarAutoHideSwitch>(controller_);
    // At scale 1 the switch gets a frame side of 14.25 and an inset of 4.2.
    autoHideSwitch_->setup(30 * s * 0.475, 6 * s * 0.7);
    settingsButton_ = std::make_unique<SidebarSettingsButton>(controller_);
    settingsButton_->setup(30 * s, 6 * s);
    hideButton_ = std::make_unique<SidebarHideButton>(controller_);
    hideButton_->setup(30 * s, 6 * s);
    put(*autoHideSwitch_, 0, 0);
    put(*settingsButton_, 0, 0);
    put(*hideButton_, 0, 0);

    // The height is provisional until GTK allocates the widget; placeChildren computes the layout
    // again then.
    layout_ = sidebar::layout(s, get_allocated_height());
    refresh();
    show_all();
}

void SidebarView::refresh() {
    iconGroupsView_->reload();
    frontPageIcon_->updateLayout();
    hideButton_->refreshImage();
    settingsButton_->refreshImage();
    autoHideSwitch_->refresh();
}

void SidebarView::applyScale() {
    const double s = controller_.scaleRatio();
    layout_ = sidebar::layout(s, get_allocated_height());
    iconGroupsView_->set_spacing(px(layout_.spacing));
    // Only the width is fixed; -1 leaves the height to the list's content.
    iconGroupsView_->set_size_request(px(layout_.iconGroupsWidth), -1);
    for (auto* icon : iconGroupsView_->icons()) {
        // Size and inset go in before updateLayout, which turns the size into the widget's
        // request.
        icon->setIconSize(layout_.iconSize);
        icon->iconInset = layout_.iconInset;
        icon->updateLayout();
    }
    frontPageIcon_->setIconSize(layout_.frontIconSize);
    frontPageIcon_->iconInset = layout_.frontIconInset;
    frontPageIcon_->updateLayout();
    // Each button fits its image to the square frame first; the laid-out size comes from the layout.
    auto place = [](FlatButton& b, double side, double inset) {
        b.setFrame({0, 0, side, side});
        b.setIconInset(inset);
    };
    place(*autoHideSwitch_, layout_.switchFrameSide, layout_.switchInset);
    place(*settingsButton_, layout_.settingsFrameSide, layout_.settingsInset);
    place(*hideButton_, layout_.hideFrameSide, layout_.hideInset);
    autoHideSwitch_->set_size_request(px(layout_.autoHideSwitch.width), px(layout_.autoHideSwitch.height));
    settingsButton_->set_size_request(px(layout_.settingsButton.width), px(layout_.settingsButton.height));
    hideButton_->set_size_request(px(layout_.hideButton.width), px(layout_.hideButton.height));
    // Leads to a new allocation, where the children get their positions.
    queue_resize();
}

void SidebarView::pinToSuperview() {
    // The strip is a single-child holder: the sidebar fills it.
    set_hexpand(true);
    set_vexpand(true);
    queue_resize();
}

void SidebarView::on_size_allocate(Gtk::Allocation& allocation) {
    // The base class puts every child at its own fixed position, the origin, so placeChildren must
    // run after it to override that.
    Gtk::Fixed::on_size_allocate(allocation);
    placeChildren(allocation);
}

void SidebarView::placeChildren(const Gtk::Allocation& a) {
    // The index icon sits against the bottom, so positions depend on the height given.
    layout_ = sidebar::layout(controller_.scaleRatio(), a.get_height());
    // Hides Gtk::Fixed::put within this method: it allocates a child already added and adds
    // nothing.
    auto put = [&](Gtk::Widget& w, Rect r, bool naturalHeight = false) {
        int h = px(r.height);
        // The list grows with its icons, so its height is asked for at the laid-out width and the
        // 0 passed in the rectangle is ignored.
        if (naturalHeight) {
            int minimum = 0, natural = 0;
            w.get_preferred_height_for_width(px(r.width), minimum, natural);
            h = natural;
        }
        // Gtk::Fixed has no window of its own by default, so child allocations include the
        // sidebar's offset: an origin at 10 and an x of 5.4 give 15.
        Gtk::Allocation c(a.get_x() + px(r.x), a.get_y() + px(r.y), px(r.width), h);
        w.size_allocate(c);
    };
    put(*hideButton_, layout_.hideButton);
    put(*autoHideSwitch_, layout_.autoHideSwitch);
    put(*settingsButton_, layout_.settingsButton);
    put(*iconGroupsView_, {layout_.iconGroups.x, layout_.iconGroups.y, layout_.iconGroupsWidth, 0}, true);
    put(*frontPageIcon_, layout_.frontPageIcon);
}

} // namespace tav
