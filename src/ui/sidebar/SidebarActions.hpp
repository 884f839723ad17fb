#pragma once
// What the sidebar asks of the application controller and of the menus and panels. The application
// controller implements it and installs it with SidebarController::setActions(); until then the sidebar
// switches nothing and opens nothing.
#include "platform/Geometry.hpp"

#include <functional>
#include <string>

namespace Gtk {
class Widget;
}

namespace tav {

class Pad;

class SidebarActions {
  public:
    virtual ~SidebarActions() = default;

    // Switches to the workspace (a click on an icon other than the focused one).
    virtual void showWorkspace(const std::string& workspaceID) = 0;
    // Whether a live pad controller holding the workspace's main pad is shown.
    virtual bool isMainPadShown(const std::string& workspaceID) = 0;
    // The window of the live pad controller with that pad id; null once it has closed.
    virtual Pad* padWindow(const std::string& padID) = 0;

    enum class PanelResult { alreadyShown, opened, notOpened };
    // Opens the workspace's settings panel at `anchor` (screen space: points, y up), hiding at once a panel
    // open for another workspace; `onClosed` runs when the panel hides.
    virtual PanelResult showSettingsPanel(const std::string& workspaceID, Point anchor,
                                          std::function<void()> onClosed) = 0;
    // Slides the shown main pad out.
    virtual void slideOut() = 0;
    // The workspace settings panel: whether it is up, and putting it away with its fade or at once.
    virtual bool settingsPanelShown() = 0;
    virtual void hideSettingsPanel(bool animated) = 0;
    // Pops up the application menu without the slide toggle at the pointer over `anchor`. Returns false when
    // nothing was shown; otherwise `onClosed` runs once it closes.
    virtual bool showMainMenu(Gtk::Widget& anchor, std::function<void()> onClosed) = 0;
};

} // namespace tav
