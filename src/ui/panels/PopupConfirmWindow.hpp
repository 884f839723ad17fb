#pragma once
// The prompt's window: a small undecorated rounded panel above everything with the asking workspace's icon,
// the line that names its service, what it wants, and Allow and Block.
#include "controls/buttons/FlatButton.hpp"
#include "recipes/IconStore.hpp"
#include "ui/panels/PanelWindow.hpp"
#include "ui/panels/PromptWindow.hpp"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace tav {

class PopupConfirmWindow final : public PromptWindow {
  public:
    // The workspace's tooltip: its first line names the service.
    using Tooltip = std::function<std::string(const std::string& workspaceID)>;

    PopupConfirmWindow(IconStore& icons, Tooltip tooltip);
    ~PopupConfirmWindow() override;

    // The asking origin and " wants to:", as plain text on one line.
    static std::string titleLine(const std::string& origin);

    // The workspace's tooltip (its service and account) shows over the title.
    void configure(const std::string& workspaceID, const std::string& origin, const std::string& message) override;
    void presentCentredOn(const Rect& frame) override;
    void fadeOut(std::function<void()> done) override;

    // For tests: the window and its parts.
    PanelWindow window;
    Gtk::Image padIcon;
    Gtk::Label padTitle;
    Gtk::Label popupDescript;
    FlatButton allowButton;
    FlatButton blockButton;

    static constexpr double kCornerRadius = 10;

  private:
    void answerOnce(bool yes);
    void styleButtons();

    IconStore& icons_;
    Tooltip tooltip_;
    Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 10};
    Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 10};
    Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 4};
    Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
    // Losing the focus counts only once the window has had it: an early focus-out is no answer.
    bool wasActive_ = false;
};

} // namespace tav
