#pragma once
// The favourite panel's window: a panel over the main pad, rounded on any screen. Unlike the other panels
// it may be resized.
#include "ui/panels/PanelWindow.hpp"

namespace tav {

class AddRecipeWindow : public PanelWindow {
  public:
    AddRecipeWindow();
    static constexpr int kLevel = 4; // floating + 1
    static constexpr double kCornerRadius = 20;
};

} // namespace tav
