/*
 * Declares the sidebar's link to the rest of the program. The controller, store and settings panel
 * are held by reference and must outlive this object. Pad windows and the main menu are reached
 * through functions instead, so the class needs no knowledge of who supplies them.
 */
#pragma once
// What the sidebar asks of the program, answered from the application controller, the live pad windows
// and the menus.
#include "ui/sidebar/SidebarActions.hpp"

#include <functional>

namespace tav {

class AppController;
class ConfigMenuController;
class DataStore;

class AppSidebarActions final : public SidebarActions {
  public:
    using PadWindows = std::function<Pad*(const std::string& padID)>;
    using MenuShower = std::function<bool(Gtk::Widget& anchor, std::function<void()> onClosed)>;

    AppSidebarActions(AppController& controller, DataStore& store, PadWindows windows, MenuShower menu,
                      ConfigMenuController& settingsPanel);

    void showWorkspace(const std::string& workspaceID) override;
    bool isMainPadShown(const std::string& workspaceID) override;
    // Null for an empty id or when no window function was given.
    Pad* padWindow(const std::string& padID) override;
    // When the result is alreadyShown, onClosed is neither kept nor run.
    PanelResult showSettingsPanel(const std::string& workspaceID, Point anchor,
                                  std::function<void()> onClosed) override;
    // False without a menu function, in which case onClosed does not run; otherwise the function's
    // own answer.
    bool showMainMenu(Gtk::Widget& anchor, std::function<void()> onClosed) override;
    void slideOut() override;
    bool settingsPanelShown() override;
    void hideSettingsPanel(bool animated) override;

    const ConfigMenuController& settingsPanel() const { return settingsPanel_; }

  private:
    AppController& controller_;
    DataStore& store_;
    PadWindows windows_;
    MenuShower menu_;
    ConfigMenuController& settingsPanel_;
};

} // namespace tav
