#pragma once
// The workspace settings panel as the sidebar opens it beside an icon and puts it away. The panel's own
// controller implements it.
#include "platform/Geometry.hpp"

#include <functional>
#include <string>

namespace tav {

class SettingsPanel {
  public:
    enum class PanelResult { alreadyShown, opened, notOpened };

    virtual ~SettingsPanel() = default;
    // Opens the workspace's panel at `anchor` (screen space: points, y up), hiding at once a panel open for
    // another workspace; `onClosed` runs when the panel hides.
    virtual PanelResult showSettingsPanel(const std::string& workspaceID, Point anchor,
                                          std::function<void()> onClosed) = 0;
    // Whether it is up, and putting it away with its fade or at once.
    virtual bool settingsPanelShown() const = 0;
    virtual void hideSettingsPanel(bool animated) = 0;
};

} // namespace tav
