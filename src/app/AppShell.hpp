#pragma once
// What the coordinators ask of the parts around the pads: the sidebar's showing, the edge trackers, the
// status item's presence and what the desktop's appearance and screens change there. What is drawn from the
// stores' contents follows their announcements instead (ShellViews).
#include "ui/menus/TrackersAndStatusItem.hpp"

namespace tav {

// The trackers and the status item are also what the application menu asks of the shell.
class AppShell : public TrackersAndStatusItem {
  public:
    ~AppShell() override = default;

    virtual void setSidebarShown(bool shown) = 0;
    virtual void raiseTrackers() = 0;
    // The light or dark appearance changed: the add icon, the status image and the sidebar are drawn anew.
    virtual void appearanceChanged() = 0;
    // The screens changed and the shown main pad was laid out anew: the sidebar rescales and the trackers
    // move to the edges as they are now.
    virtual void screensChanged() = 0;
};

} // namespace tav
