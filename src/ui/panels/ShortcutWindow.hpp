#pragma once
// The shortcut window itself: a small undecorated panel kept above the pads, with a rounded translucent
// background, that takes the focus so every key reaches its recorder. It takes no keyboard grab: a click
// into another window must still take the focus away, which closes it.
#include "ui/panels/PanelWindow.hpp"
#include "ui/panels/SearchView.hpp"
#include "ui/panels/ShortcutWindowView.hpp"

namespace tav {

class ShortcutWindow final : public PanelWindow, public ShortcutWindowView {
  public:
    static constexpr int level = 4;
    static constexpr double cornerRadius = 30;

    ShortcutWindow();
    ~ShortcutWindow() override;

    SearchView& shortcutView() { return shortcutView_; }

    // ShortcutWindowView
    void setEvents(ShortcutWindowEvents* events) override { events_ = events; }
    std::optional<Rect> mainScreenFrame() const override;
    void present(const Rect& frame) override;
    void fadeOut(std::function<void()> done) override;
    std::optional<HotKeyCombination> recorderValue() const override;
    void setRecorderValue(std::optional<HotKeyCombination> value) override;
    void beginRecording() override;
    void endRecording() override;
    void showMessage(const std::string& text) override;

    // A GDK key press as the window's rules see it.
    static ShortcutKey keyFrom(const GdkEventKey& event);

  private:
    bool keyPressed(GdkEventKey* event);

    SearchView shortcutView_;
    ShortcutWindowEvents* events_ = nullptr;
};

} // namespace tav
