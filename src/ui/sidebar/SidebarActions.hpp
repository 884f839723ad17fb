#pragma once
// What the sidebar asks of the rest of the program, each of its owner: showing a workspace and sliding the
// pads out, whether a workspace's main pad is shown, the window of the pad it sits in, the workspace
// settings panel and the application menu. All are given together, once, before the sidebar shows.
namespace tav {

class MainPadActions;
class PadWindows;
class SettingsPanel;
class SidebarMainMenu;
class WorkspaceSlides;

struct SidebarActions {
    WorkspaceSlides& slides;
    MainPadActions& mainPads;
    PadWindows& padWindows;
    SettingsPanel& settingsPanel;
    SidebarMainMenu& mainMenu;
};

} // namespace tav
