#pragma once
// The sidebar's list of workspace icons, one per stored group in stored order, reordered by dragging.
// The list owns its icons, so an icon keeps its state and image listeners across reloads.
#include "controls/DraggingStackView.hpp"
#include "ui/sidebar/SidebarIconView.hpp"

#include <memory>
#include <vector>

namespace tav {

class SidebarHost;

class SidebarIconGroupsView : public DraggingStackView {
  public:
    explicit SidebarIconGroupsView(SidebarHost& controller);
    ~SidebarIconGroupsView() override;

    void reload();
    void renameWorkspace(const std::string& oldID, const std::string& newID);
    // In list order.
    std::vector<SidebarIconView*> icons() const;
    SidebarIconView* iconFor(const std::string& workspaceID) const;

  protected:
    void dragStarted(Gtk::Widget& view) override;
    void dragReleased(Gtk::Widget& view, const GdkEvent* event) override;

  private:
    SidebarHost& controller_;
    std::vector<std::unique_ptr<SidebarIconView>> owned_;
};

} // namespace tav
