#pragma once
// The toggle switch without a display: its on/pressed state, the press rules and what each state draws.
// Coordinates are the switch's own; the vertical formulas are symmetric, so y-up and y-down agree.
#include "controls/Rgba.hpp"
#include "platform/Geometry.hpp"

namespace tav {

struct SwitchGeometry {
    double trackCornerRadius = 0;
    double trackBorderWidth = 0;
    Rgba trackBorderColor;
    Rgba trackBackgroundColor;
    Rect knob;
    double knobCornerRadius = 0;
};

class SwitchModel {
  public:
    static constexpr Size kIntrinsicSize{52, 32};
    static Rgba defaultTint() { return {76 / 255.0, 217 / 255.0, 100 / 255.0, 1}; }

    bool on = false;
    bool pressed = false;
    Rgba tintColor = defaultTint();

    // The pressed variant widens the knob.
    void press() { pressed = true; }
    // Every release of a press toggles, wherever the pointer is. Returns whether it toggled.
    bool release();
    // The press was taken away without a release: the knob narrows again, the state stays.
    void cancel() { pressed = false; }

    SwitchGeometry geometry(Size bounds) const;
    // Margin of the knob inside the track: 1 up to 62 points of height, 2 up to 124, and so on.
    static double inset(double height);
};

} // namespace tav
