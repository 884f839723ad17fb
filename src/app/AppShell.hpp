#pragma once
// What the coordinators ask of the parts around the pads: the sidebar's showing, the edge trackers, the
// status item's presence and what the desktop's appearance and screens change there; a main pad asks the
// same for its sidebar and trackers (PadShell), the application menu for the trackers and the status item
// (TrackersAndStatusItem). What is drawn from the stores' contents follows their announcements instead
// (ShellViews).
#include "pads/PadShell.hpp"
#include "ui/menus/TrackersAndStatusItem.hpp"

namespace tav {

class AppShell : public PadShell, public TrackersAndStatusItem {
  public:
    // Asked by both: one answer, so a call through the shell names one function.
    void showTrackers() override = 0;
    virtual void raiseTrackers() = 0;
    // The light or dark appearance changed: the add icon, the status image and the sidebar are drawn anew.
    virtual void appearanceChanged() = 0;
    // The screens changed and the shown main pad was laid out anew: the sidebar rescales and the trackers
    // move to the edges as they are now.
    virtual void screensChanged() = 0;
};

} // namespace tav
