#pragma once
// The sidebar column: hide button, auto-slide-out switch, settings button, the workspace icons and, at the
// bottom, the index page's icon. Every size and offset follows the controller's scale ratio.
#include "ui/sidebar/SidebarAutoHideSwitch.hpp"
#include "ui/sidebar/SidebarGeometry.hpp"
#include "ui/sidebar/SidebarHideButton.hpp"
#include "ui/sidebar/SidebarIconGroupsView.hpp"
#include "ui/sidebar/SidebarIconView.hpp"
#include "ui/sidebar/SidebarSettingsButton.hpp"

#include <gtkmm/fixed.h>

#include <memory>

namespace tav {

class SidebarHost;

class SidebarView : public Gtk::Fixed {
  public:
    explicit SidebarView(SidebarHost& controller);
    ~SidebarView() override;

    SidebarIconGroupsView* iconGroupsView() { return iconGroupsView_.get(); }
    SidebarIconView* frontPageIcon() { return frontPageIcon_.get(); }
    SidebarAutoHideSwitch* autoHideSwitch() { return autoHideSwitch_.get(); }
    SidebarSettingsButton* settingsButton() { return settingsButton_.get(); }
    SidebarHideButton* hideButton() { return hideButton_.get(); }

    void refresh();
    void applyScale();
    // Fills the side strip that holds the sidebar.
    void pinToSuperview();
    const sidebar::Layout& currentLayout() const { return layout_; }

  protected:
    void on_size_allocate(Gtk::Allocation& allocation) override;

  private:
    void setupLayout();
    void placeChildren(const Gtk::Allocation& allocation);

    SidebarHost& controller_;
    std::unique_ptr<SidebarIconGroupsView> iconGroupsView_;
    std::unique_ptr<SidebarIconView> frontPageIcon_;
    std::unique_ptr<SidebarAutoHideSwitch> autoHideSwitch_;
    std::unique_ptr<SidebarSettingsButton> settingsButton_;
    std::unique_ptr<SidebarHideButton> hideButton_;
    sidebar::Layout layout_;
};

} // namespace tav
