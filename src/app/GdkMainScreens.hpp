#pragma once
// The coordinators' view of the screens over GDK: their numbers, the one under the pointer, the side a panel
// takes on the primary monitor, and where a page's requested window lands.
#include "app/StartupSteps.hpp"

namespace tav {

class GdkScreenSource;

class GdkMainScreens final : public MainScreens {
  public:
    explicit GdkMainScreens(GdkScreenSource& screens) : screens_(screens) {}
    std::vector<std::uint32_t> screenNumbers() const override;
    std::optional<std::uint32_t> screenUnderMouse() const override;
    std::optional<Rect> screenFrame(std::uint32_t number) const override;
    // "bottom" when no panel reserves space.
    std::optional<std::string> dockOrientation() const override;
    Rect requestedFrame(const Rect& pageFrame, std::optional<Rect> openerFrame) const override;

  private:
    GdkScreenSource& screens_;
};

} // namespace tav
