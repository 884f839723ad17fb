#pragma once
// The settings panel's one window, reused for every workspace: undecorated, kept above the pads, with a
// rounded translucent background, taking the focus so that losing it closes the panel. Its opacity is what
// fades; other parts may fade it through the controller's hide.
#include "ui/settings/ConfigMenuView.hpp"
#include "ui/settings/ConfigMenuWindowView.hpp"

#include <gtkmm/window.h>

#include <memory>

namespace tav {

class FadableWindow;

class ConfigMenuWindow final : public Gtk::Window, public ConfigMenuWindowView {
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

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    ConfigMenuView menuView_;
    ConfigMenuWindowEvents* events_ = nullptr;
    std::shared_ptr<FadableWindow> fadable_;
    bool presented_ = false;
};

} // namespace tav
