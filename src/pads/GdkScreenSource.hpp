#pragma once
// The monitors as GDK reports them, with their work areas, in screen space; primary first.
#include "pads/PadScreen.hpp"

namespace tav {

class GdkScreenSource final : public PadScreenSource {
  public:
    std::vector<PadScreen> screens() const override;
    std::optional<PadScreen> screenUnderMouse() const override;
    // The primary monitor's geometry in GDK root coordinates, which ScreenSpace converts against.
    static Rect primaryGeometry();
};

} // namespace tav
