#pragma once
// The settings panel's one window, reused for every workspace: undecorated, kept above the pads, with a
// rounded translucent background, taking the focus so that losing it closes the panel. Its opacity is what
// fades; other parts may fade it through the controller's hide.
#include "ui/panels/PanelWindow.hpp"
#include "ui/settings/ConfigMenuView.hpp"
#include "ui/settings/ConfigMenuWindowView.hpp"

namespace tav {

class ConfigMenuWindow final : public PanelWindow, public ConfigMenuWindowView {
  public:
    static constexpr int level = 26;
    static constexpr double cornerRadius = 10;

    explicit ConfigMenuWindow(ConfigMenuView::Parts parts);
    ~ConfigMenuWindow() override;

    ConfigMenuView& menuView() { return menuView_; }

    // ConfigMenuWindowView
    void setEvents(ConfigMenuWindowEvents* events) override;
    void prepare(const std::string& workspaceID) override;
    Size size() const override;
    void present(const Rect& frame, double marginX, double marginY) override;
    void fadeOut(std::function<void()> done) override;
    void orderOut() override;
    bool otherWindowHasKeyboard() const override;

  private:
    ConfigMenuView menuView_;
    ConfigMenuWindowEvents* events_ = nullptr;
};

} // namespace tav
