#pragma once
// What an offloaded pad shows instead of its page: nothing but a dimmed power button in the middle. A click
// on it (either button) or Return wakes the pad's whole workspace; every content question gets an inert
// answer.
#include "controls/buttons/FlatButton.hpp"
#include "pads/PagelessContent.hpp"

#include <gtkmm/eventbox.h>

namespace tav {

class PadWorkspaces;
class PadStore;

class PadOffloadedView final : public PagelessContent {
  public:
    static constexpr double kButtonSize = 30;
    static constexpr double kButtonAlpha = 0.3;

    PadOffloadedView(std::string padID, PadStore& store, PadWorkspaces& workspaces);

    const std::string& padID() const { return padID_; }
    FlatButton& enableButton() { return enableButton_; }
    // The pad's workspace wakes on the next turn of the main loop; nothing happens once the pad's record is gone.
    void restorePad();

    Gtk::Widget* widget() override { return &box_; }
    bool isPlaceholder() const override { return true; }
    // The icon follows the theme: white on dark, black on light.
    void updateTheme() override;

  private:
    bool keyPressed(const GdkEventKey& event);

    std::string padID_;
    PadStore& store_;
    PadWorkspaces& workspaces_;
    Gtk::EventBox box_;
    FlatButton enableButton_;
    bool restoreQueued_ = false;
};

} // namespace tav
