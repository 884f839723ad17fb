#pragma once
// What the sidebar asks of the program, answered from the application controller, the live pad windows
// and the menus.
#include "ui/SidebarActions.hpp"

#include <functional>

namespace tav {

class AppController;
class DataStore;

class AppSidebarActions final : public SidebarActions {
  public:
    using PadWindows = std::function<Pad*(const std::string& padID)>;
    using MenuShower = std::function<bool(Gtk::Widget& anchor, std::function<void()> onClosed)>;
    // The workspace settings panel: whether it is up, and putting it away (with its fade when animated).
    struct SettingsPanel {
        std::function<bool()> shown;
        std::function<void(bool animated)> hide;
    };

    AppSidebarActions(AppController& controller, DataStore& store, PadWindows windows, MenuShower menu,
                      SettingsPanel panel);

    void showWorkspace(const std::string& workspaceID) override;
    bool isMainPadShown(const std::string& workspaceID) override;
    Pad* padWindow(const std::string& padID) override;
    PanelResult showSettingsPanel(const std::string& workspaceID, Point anchor,
                                  std::function<void()> onClosed) override;
    bool showMainMenu(Gtk::Widget& anchor, std::function<void()> onClosed) override;
    void slideOut() override;
    bool settingsPanelShown() override;
    void hideSettingsPanel(bool animated) override;

  private:
    AppController& controller_;
    DataStore& store_;
    PadWindows windows_;
    MenuShower menu_;
    SettingsPanel panel_;
};

} // namespace tav
