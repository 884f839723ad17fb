#pragma once
// The sidebar's pin: on while auto slide out is off, so a click elsewhere leaves the pads in. The pin image
// is only a mask, drawn in the theme's colour when off and in orange when on.
#include "controls/buttons/FlatButton.hpp"

namespace tav {

class SidebarHost;

class SidebarAutoHideSwitch final : public FlatButton {
  public:
    static constexpr const char* activeIconHex = "#FF662E";

    explicit SidebarAutoHideSwitch(SidebarHost& sidebar);

    void setup(double frameSide, double inset);
    // Colour, state and tooltip after the theme and the stored preference.
    void refresh();
    void toggle();

  private:
    void applyIconColor();
    void showPreference();

    SidebarHost& sidebar_;
    std::optional<Image> pin_;
};

} // namespace tav
