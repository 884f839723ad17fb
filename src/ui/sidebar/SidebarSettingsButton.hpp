#pragma once
// The sidebar's gear: opens the application menu (without the slide toggle) on either button.
#include "controls/buttons/FlatButton.hpp"

namespace tav {

class SidebarHost;

class SidebarSettingsButton final : public FlatButton {
  public:
    explicit SidebarSettingsButton(SidebarHost& sidebar);

    void setup(double frameSide, double inset);
    // The gear is drawn dark; the dark theme gets it inverted.
    void refreshImage();

  private:
    SidebarHost& sidebar_;
    std::optional<Image> gear_;
};

} // namespace tav
