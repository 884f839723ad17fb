#pragma once
// A sub pad with no title bar or frame handling of its own yet: it shows its content at its stored frame.
#include "pads/PadController.hpp"

namespace tav {

class PlainSubPadController final : public PadController {
  public:
    using PadController::PadController;
    bool isMainPad() const override { return false; }
};

} // namespace tav
