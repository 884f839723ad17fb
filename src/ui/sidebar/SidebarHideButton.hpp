#pragma once
// The sidebar's top button: an arrow towards the pad's screen edge or corner that slides the pad out.
#include "controls/buttons/FlatButton.hpp"

namespace tav {

class SidebarHost;

class SidebarHideButton final : public FlatButton {
  public:
    explicit SidebarHideButton(SidebarHost& sidebar);

    void setup(double frameSide, double inset);
    // The arrow follows the pad's edge and the theme.
    void refreshImage();
    void hidePad();

  private:
    SidebarHost& sidebar_;
};

} // namespace tav
