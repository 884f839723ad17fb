#pragma once
// What the coordinators ask of the parts around the pads: the edge trackers, the status item's presence and
// what the desktop's appearance and screens change there; the application menu asks the same of the trackers
// and the status item (TrackersAndStatusItem). The sidebar beside a main pad is the pads' own seam
// (PadShell); what is drawn from the stores' contents follows their announcements instead (ShellViews).
#include "ui/menus/TrackersAndStatusItem.hpp"

namespace tav {

class AppShell : public TrackersAndStatusItem {
  public:
    virtual void raiseTrackers() = 0;
    // The light or dark appearance changed: the add icon, the status image and the sidebar are drawn anew.
    virtual void appearanceChanged() = 0;
    // The screens changed and the shown main pad was laid out anew: the sidebar rescales and the trackers
    // move to the edges as they are now.
    virtual void screensChanged() = 0;
};

} // namespace tav
