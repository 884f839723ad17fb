#pragma once
// Makes the real pad controllers, each in its own window, sets them up and keeps them in the live pads.
#include "app/AppPad.hpp"
#include "pads/PadController.hpp"

namespace tav {

class LivePads;

class DesktopPadFactory final : public AppPadFactory {
  public:
    DesktopPadFactory(PadServices services, LivePads& live) : services_(services), live_(live) {}
    std::shared_ptr<AppPad> makePad(const std::string& padID, bool isMainPad, PadContentMaker makeContent) override;
    std::shared_ptr<AppPad> adoptPad(const AppPad& old, bool isMainPad) override;
    const PadServices& services() const { return services_; }

  private:
    PadServices services_;
    LivePads& live_;
};

} // namespace tav
