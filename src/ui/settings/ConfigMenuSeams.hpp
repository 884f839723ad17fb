#pragma once
// What the workspace settings panel, the workspace menu and the user-agent window ask of the program, each
// of its owner: showing the workspace, its main pad's state, moves and refresh, closing and offloading it,
// the shortcut and user-agent windows, and the click-outside watch held while the panel's menu is up. The
// workspace's switches are not here: the panel writes them in the store, and the live pads follow the store.
namespace tav {

class MainPadActions;
class OutsideClickPause;
class PadWorkspaces;
class ShortcutWindowOpener;
class UserAgentWindowOpener;
class WorkspaceSlides;

struct ConfigMenuSeams {
    WorkspaceSlides& slides;
    MainPadActions& mainPads;
    PadWorkspaces& workspaces;
    ShortcutWindowOpener& shortcutWindow;
    UserAgentWindowOpener& userAgentWindow;
    OutsideClickPause& pause;
};

} // namespace tav
