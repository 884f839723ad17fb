#pragma once
// The monitors as GDK reports them, converted into pad coordinates; primary first.
#include "pads/PadScreenSpace.hpp"
#include "pads/Screen.hpp"

namespace tav {

class GdkScreenSource final : public ScreenSource {
public:
    std::vector<Screen> screens() const override;
    std::optional<Screen> screenUnderMouse() const override;
    static padspace::RootRect primaryGeometry();
};

} // namespace tav
