/*
 * Holds the switch's toggle rule and derives everything it draws from the state, the tint and the
 * bounds.
 */
#include "controls/buttons/SwitchModel.hpp"

#include <cmath>

namespace tav {

bool SwitchModel::release() {
    if (!pressed) return false;
    pressed = false;
    on = !on;
    return true;
}

double SwitchModel::inset(double height) { return std::ceil(height / 62); }

SwitchGeometry SwitchModel::geometry(Size bounds) const {
    const double W = bounds.width, H = bounds.height;
    const double k = inset(H);
    SwitchGeometry g;
    g.trackCornerRadius = std::ceil(H * 0.5);
    g.trackBorderWidth = on ? std::ceil(H) : k;
    g.trackBorderColor = on ? tintColor : Rgba{2 / 3.0, 2 / 3.0, 2 / 3.0, 0.5};
    g.trackBackgroundColor = {0.5, 0.5, 0.5, 1};
    // At 52 by 32 the margin is 1, so the knob is 30 wide, or 36 - 2 = 34 while pressed. When on
    // it starts at 21 or 17, so its right edge stays at 51.
    const double knobWidth = (pressed ? std::ceil(W * 0.69) : H) - 2 * k;
    const double knobHeight = H - 2 * k;
    g.knob = {on ? W - knobWidth - k : k, k, knobWidth, knobHeight};
    g.knobCornerRadius = std::ceil(knobHeight * 0.5);
    return g;
}

} // namespace tav
