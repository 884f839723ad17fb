#pragma once
// What the coordinators ask of the parts around the pads: the sidebar's showing, the edge trackers, the
// status item's presence and what the desktop's appearance and screens change there; a main pad asks the
// same for its sidebar and trackers (PadShell). What is drawn from the stores' contents follows their
// announcements instead (ShellViews).
#include "pads/PadShell.hpp"

namespace tav {

class AppShell : public PadShell {
  public:
    // Edge trackers, besides showing them.
    virtual void rebuildTrackers() = 0;
    virtual void raiseTrackers() = 0;
    // Makes or drops the status item after the stored preference; a new item shows the present image.
    virtual void updateStatusItem() = 0;
    // The light or dark appearance changed: the add icon, the status image and the sidebar are drawn anew.
    virtual void appearanceChanged() = 0;
    // The screens changed and the shown main pad was laid out anew: the sidebar rescales and the trackers
    // move to the edges as they are now.
    virtual void screensChanged() = 0;
};

} // namespace tav
