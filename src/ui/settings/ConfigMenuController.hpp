#pragma once
// The workspace settings panel: the rounded panel beside a sidebar icon with the workspace's controls, and
// the workspace's own menu it pops up. ConfigMenuModel decides what each control shows and does without a
// display; the window is a PanelWindow driven through ConfigMenuWindowView; ConfigMenuSeams is what the
// panel asks of the program.
//
// Shows and hides the one workspace settings panel beside a sidebar icon. It closes itself when it stops
// being the active window, unless only Control is held or its own menu is up (a menu takes the focus from
// the panel while it is open).
#include "platform/LifeToken.hpp"
#include "ui/settings/ConfigMenuWindowView.hpp"
#include "ui/sidebar/SettingsPanel.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tav {

class ConfigMenuController final : public ConfigMenuWindowEvents, public SettingsPanel {
  public:
    static constexpr double screenMargin = 5;

    explicit ConfigMenuController(std::unique_ptr<ConfigMenuWindowView> window);
    ~ConfigMenuController() override;
    ConfigMenuController(const ConfigMenuController&) = delete;
    ConfigMenuController& operator=(const ConfigMenuController&) = delete;

    // True from a show until the panel has closed, the fade-out included.
    bool menuShown() const { return menuShown_; }
    const std::string& menuWorkspaceID() const { return menuWorkspaceID_; }
    bool fading() const { return fading_; }

    // Ignored while shown (also while fading out). `anchor` in screen space; `onHide` runs once it closes.
    void show(const std::string& workspaceID, std::function<void()> onHide, Point anchor);
    // Whether or not it is shown; without animation at once.
    void hide(bool animated);

    // SettingsPanel
    PanelResult showSettingsPanel(const std::string& workspaceID, Point anchor,
                                  std::function<void()> onClosed) override;
    bool settingsPanelShown() const override { return menuShown_; }
    void hideSettingsPanel(bool animated) override { hide(animated); }

    // The panel's frame for an anchor: left edge at its x, top edge 5 points above it.
    static Rect frameFor(Point anchor, Size size);
    // The panel stays open when the flags from bit 16 up are Control alone.
    static bool keepsOpenOnResign(std::uint32_t flags);

    bool ownMenuShown() const { return ownMenuShown_; }

    // ConfigMenuWindowEvents
    void resignedKey(std::uint32_t flags) override;
    void closeFromPanel() override { hide(true); }
    // Set while the panel's own menu is up, so the focus it takes does not close the panel.
    void ownMenuShown(bool shown) override;

  private:
    void closed();

    std::unique_ptr<ConfigMenuWindowView> window_;
    bool menuShown_ = false;
    std::string menuWorkspaceID_;
    bool fading_ = false;
    bool ownMenuShown_ = false;
    std::function<void()> onHide_;
    // Each hide gets its own number, so the completion of a superseded fade changes nothing.
    unsigned hideToken_ = 0;
    LifeToken alive_;
};

} // namespace tav
