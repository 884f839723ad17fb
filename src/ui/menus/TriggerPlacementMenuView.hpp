#pragma once
// The Edge / Corner chooser at the top of the preferences submenu. A new choice is stored through `choose`,
// shown at once and closes the whole menu; choosing the current place does nothing and leaves it open.
#include "state/PadTriggerPlace.hpp"

#include <gtkmm/box.h>
#include <gtkmm/togglebutton.h>

#include <functional>

namespace tav {

class TriggerPlacementMenuView : public Gtk::Box {
  public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 80;

    // `choose` answers false when the place was already stored.
    TriggerPlacementMenuView(std::function<bool(PadTriggerPlace)> choose, std::function<void()> closeMenu);

    // Colours for the light or dark look, then the stored place selected.
    void setup(PadTriggerPlace shown, bool dark);
    void chooseEdge() { choose(PadTriggerPlace::Edge); }
    void chooseCorner() { choose(PadTriggerPlace::Corner); }

    bool edgeOn() const { return edgeModeButton.get_active(); }
    bool cornerOn() const { return cornerModeButton.get_active(); }

    Gtk::ToggleButton edgeModeButton;
    Gtk::ToggleButton cornerModeButton;

  private:
    void choose(PadTriggerPlace place);
    void show(PadTriggerPlace place);

    std::function<bool(PadTriggerPlace)> choose_;
    std::function<void()> closeMenu_;
    PadTriggerPlace shown_ = PadTriggerPlace::Corner;
    sigc::connection edgeClicked_;
    sigc::connection cornerClicked_;
};

} // namespace tav
