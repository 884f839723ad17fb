#pragma once
// What the sidebar and the settings panel ask of the live controller of a workspace's main pad: whether it
// is shown, its page's moves and its refresh. The program answers from its live pads.
#include <string>

namespace tav {

class MainPadActions {
  public:
    enum class PadAction { goHome, goBack, goForward, openExternal };

    virtual ~MainPadActions() = default;
    // Whether a live controller of the workspace's main pad is shown.
    virtual bool isMainPadShown(const std::string& workspaceID) = 0;
    // Nothing without a live controller. Back and forward only when the page can go that way.
    virtual void runMainPadAction(const std::string& workspaceID, PadAction action) = 0;
    // Wakes an offloaded main pad, else reloads it.
    virtual void refreshMainPad(const std::string& workspaceID) = 0;
};

} // namespace tav
