#pragma once
// The pad's rounded translucent background. With a compositor it is painted with alpha on an RGBA
// window; without one the window itself is cut to the rounded shape (see Pad).
#include "pads/RectLayout.hpp"

namespace tav {

struct PadTint {
    double r, g, b, a;
};
inline constexpr PadTint kPadTintDark{40 / 255.0, 40 / 255.0, 40 / 255.0, 0.85};
inline constexpr PadTint kPadTintLight{236 / 255.0, 236 / 255.0, 236 / 255.0, 0.85};
inline constexpr double kPadCornerRadius = 16;

class RoundedBkg : public RectLayout {
  public:
    RoundedBkg();
    void configure(double radius);
    double radius() const { return radius_; }
    bool isConfigured() const { return configured_; }
    void setDark(bool dark);

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    double radius_ = 0;
    bool configured_ = false;
    bool dark_ = false;
};

} // namespace tav
